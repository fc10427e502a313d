#pragma once
// Base of everything a canvas draws. The renderer reads `color` times the renderer colour (which
// selectables and toggles drive) times the canvas groups' alpha from the draw list.
#include "platform/math/Color.h"
#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"

namespace engine {

class Camera;
class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::white();
    // Whether pointer presses stop at this graphic.
    bool raycastTarget = true;

    RectTransform& rectTransform() const;
    Canvas* canvas() const;

    // A second colour kept apart from `color`, as a transition or fade sets it.
    Color canvasRendererColor() const { return rendererColor_; }
    void setCanvasRendererColor(Color c) { rendererColor_ = c; }
    void setCanvasRendererAlpha(float a) { rendererColor_.a = a; }

    // Natural size for layout groups and fitters (none by default).
    virtual Vec2 preferredSize() const { return {}; }
    // Whether a screen point falls on this graphic: inside its box by default.
    virtual bool Raycast(Vec2 screenPoint, Camera* eventCamera) const;

    void Awake() override;

private:
    Color rendererColor_ = Color::white();
};

}  // namespace engine

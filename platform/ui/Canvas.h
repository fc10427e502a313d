#pragma once
// The root of a tree of UI boxes. A screen-space canvas covers the screen: its Transform sits at the
// screen centre with the scale factor as scale, so world units of its boxes are screen pixels (origin
// bottom left). A world-space canvas is placed by its own Transform and seen through a camera.
// A camera-space canvas is laid out and hit like an overlay one; its camera only orders drawing.
#include <cstdint>
#include <optional>

#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"

namespace engine {

class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    // Camera of a camera-space or world-space canvas; the main camera when none is set.
    Ref<Camera> worldCamera;
    float planeDistance = 100;
    // A nested canvas with its own sorting order.
    bool overrideSorting = false;

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // Screen pixels per canvas unit (the scaler's choice; 1 without a scaler or in world space).
    float scaleFactor() const;
    // The order this canvas is drawn and hit by: its own when root or overriding, else its root's.
    int effectiveSortingOrder() const;
    RectTransform& rectTransform() const;
    // The camera that maps screen points onto this canvas; none for overlay and camera-space canvases.
    Camera* eventCamera() const;

    // Sizes and places a screen-space root canvas from the current screen.
    void ApplyScreen();
    // The layout pass's ApplyScreen: runs it only when something it reads or writes changed since it
    // last ran (the screen size, the scaler's factor, the render mode, this Transform or one above it,
    // the box's size or pivot).
    void ApplyScreenIfChanged();
    // Runs the layout pass of every canvas now.
    static void ForceUpdateCanvases();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct ScreenFit {
        RenderMode mode;
        int width, height;
        float scale;
        uint64_t transformVersion;
        Vec2 pivot, size;
        bool operator==(const ScreenFit&) const = default;
    };
    ScreenFit screenFit() const;
    float scalerFactor(float screenWidth, float screenHeight) const;

    float scaleFactor_ = 1;
    std::optional<ScreenFit> lastFit_;
};

// Marks a canvas whose graphics take pointer presses.
class GraphicRaycaster : public Component {
public:
    // Graphics seen from behind (world-space canvases turned away) are not hit.
    bool ignoreReversedGraphics = true;
};

}  // namespace engine

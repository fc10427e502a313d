#pragma once
// The canvases of one world: the layout pass (scalers, fitters, layout groups, box positions), the
// draw list the renderer shows, and the graphic hit test the event system uses.
#include <vector>

#include "platform/runtime/WorldSystem.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/UiDrawList.h"

namespace engine {

class Canvas;
class Selectable;

class CanvasSystem : public WorldSystem {
public:
    explicit CanvasSystem(World& world) : WorldSystem(world) {}

    void Register(Canvas& c);
    void Unregister(Canvas& c);
    void RegisterSelectable(Selectable& s);
    void UnregisterSelectable(Selectable& s);
    // Enabled canvases, in the order they were enabled.
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    // Active root canvases in drawing order (bottom first).
    std::vector<Canvas*> rootCanvases() const;

    // Brings every active box of every canvas up to date; runs after LateUpdate each frame, and
    // before pointer events are handled.
    void UpdateLayout();
    static bool inLayoutPass();

    // Everything drawn, bottom to top, from the boxes as the last layout left them.
    UiDrawList BuildDrawList() const;
    // Graphics under a screen point, top-most first.
    std::vector<RaycastResult> RaycastAll(Vec2 screenPoint) const;

    void OnLateUpdate() override { UpdateLayout(); }

private:
    std::vector<Canvas*> canvases_;
    std::vector<Selectable*> selectables_;
};

}  // namespace engine

#pragma once
// The canvases of one world: the layout pass (scalers, fitters, layout groups, box positions), the
// draw list the renderer shows, and the graphic hit test the event system uses.
#include <vector>

#include "platform/runtime/Object.h"
#include "platform/runtime/WorldSystem.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/LayoutScheduler.h"
#include "platform/ui/UiDrawList.h"

namespace engine {

class Canvas;
class Component;
class GameObject;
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

    // Brings every active box of every canvas up to date, laying out only what changed since the last
    // pass (see LayoutScheduler); runs after LateUpdate each frame, and before pointer events are handled.
    void UpdateLayout();
    static bool inLayoutPass();
    // Lays out every box of every canvas in the next pass.
    void RequestFullLayout();
    const LayoutScheduler::Counters& layoutCounters() const { return layout_.counters(); }

    // Asks the canvas of the object's world to lay its box out again (with everything under it).
    static void MarkForLayout(GameObject& go);
    // Layout groups and fitters, while enabled, have their inputs compared each pass.
    static void WatchController(Component& controller, LayoutScheduler::ReadInputs read);
    static void UnwatchController(Component& controller);

    // Everything drawn, bottom to top, from the boxes as the last layout left them.
    UiDrawList BuildDrawList() const;
    // Graphics under a screen point, top-most first.
    std::vector<RaycastResult> RaycastAll(Vec2 screenPoint) const;

    void OnLateUpdate() override { UpdateLayout(); }

    // A full-screen view (a close-up, a game of its own) holds the world's labels back while it is open:
    // from then on only the world-space canvases under `keepUnder` (none without it) are drawn and hit,
    // until every holder has let go. Holding again replaces the holder's root.
    void HoldWorldLabels(const void* holder, GameObject* keepUnder);
    void ReleaseWorldLabels(const void* holder);
    bool WorldLabelShown(const Canvas& root) const;

private:
    struct LabelHold {
        const void* holder;
        Ref<GameObject> keepUnder;
    };
    std::vector<LabelHold> labelHolds_;
    std::vector<Canvas*> canvases_;
    std::vector<Selectable*> selectables_;
    LayoutScheduler layout_;
};

}  // namespace engine

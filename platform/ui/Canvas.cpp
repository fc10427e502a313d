/*
 * Fits a screen-space root canvas to the screen and answers which canvas, scale, order and camera
 * apply to a nested one. Enabling registers the canvas with CanvasSystem and fits it at once;
 * later passes call ApplyScreenIfChanged, which compares a ScreenFit snapshot with the last one
 * and refits only on a difference. Nested canvases take their scale from the topmost canvas above
 * them.
 */
#include "platform/ui/Canvas.h"

#include "platform/camera/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLookup.h"

namespace engine {

bool Canvas::isRootCanvas() const {
    Transform* p = transform().parent();
    return !p || !ui::FindInParents<Canvas>(p->gameObject());
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    // The walk goes on past the first hit, so the last canvas found, the topmost, wins.
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (Canvas* c = ui::Find<Canvas>(t->gameObject())) root = c;
    return root;
}

float Canvas::scaleFactor() const {
    Canvas* root = rootCanvas();
    // This recurses one level at most, since the root is its own root.
    return root == this ? scaleFactor_ : root->scaleFactor();
}

int Canvas::effectiveSortingOrder() const {
    if (overrideSorting) return sortingOrder;
    Canvas* root = rootCanvas();
    return root->sortingOrder;
}

RectTransform& Canvas::rectTransform() const { return RectTransform::Ensure(gameObject()); }

Camera* Canvas::eventCamera() const {
    Canvas* root = rootCanvas();
    if (root->renderMode != RenderMode::WorldSpace) return nullptr;
    if (Camera* c = root->worldCamera.get()) return c;
    return Camera::main();
}

void Canvas::ApplyScreen() {
    if (!isRootCanvas()) return;
    if (renderMode == RenderMode::WorldSpace) {
        scaleFactor_ = 1;
        return;
    }
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    float s = scalerFactor(w, h);
    scaleFactor_ = s;
    RectTransform& rt = rectTransform();
    if (rt.pivot() != Vec2{0.5f, 0.5f}) rt.setPivot({0.5f, 0.5f});
    // On a 1920 x 1080 screen with factor 2 the box is 960 x 540 units, and the scale of 2 set
    // below brings it back to screen pixels.
    rt.setSizeDelta({w / s, h / s});
    Transform& t = transform();
    Vec3 centre{w * 0.5f, h * 0.5f, 0};
    if (t.rotation() != Quat::identity()) t.setRotation(Quat::identity());
    Vec3 parentScale = t.parent() ? t.parent()->lossyScale() : Vec3::one();
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    // Dividing by the parent's scale makes the world scale come out as s: under a parent of 0.5, a
    // factor of 2 needs a local 4. A zero parent scale is left out of the division.
    Vec3 local{div(s, parentScale.x), div(s, parentScale.y), div(s, parentScale.z)};
    if (t.localScale() != local) t.setLocalScale(local);
    if (Vec3::Distance(t.position(), centre) > 1e-4f) t.setPosition(centre);
    rt.SyncFromParent(nullptr);
}

float Canvas::scalerFactor(float w, float h) const {
    float s = 1;
    if (CanvasScaler* scaler = ui::Find<CanvasScaler>(gameObject()); scaler && scaler->enabled()) s = scaler->ComputeScaleFactor(w, h);
    // A factor of zero or less becomes 1, because ApplyScreen divides the screen size by it.
    return s > 0 ? s : 1;
}

Canvas::ScreenFit Canvas::screenFit() const {
    int w = Screen::width(), h = Screen::height();
    const RectTransform& rt = rectTransform();
    return {renderMode, w, h, scalerFactor(static_cast<float>(w), static_cast<float>(h)), transform().version(), rt.pivot(), rt.sizeDelta()};
}

void Canvas::ApplyScreenIfChanged() {
    if (renderMode == RenderMode::WorldSpace) {
        scaleFactor_ = 1;  // nothing to fit
        // Dropping the snapshot forces a fresh fit when the canvas returns to screen space.
        lastFit_.reset();
        return;
    }
    if (lastFit_ && *lastFit_ == screenFit()) return;
    ApplyScreen();
    // Taken again after the fit, because ApplyScreen itself changes the Transform, size and pivot.
    // A snapshot from before would differ on the next pass and cause another fit.
    lastFit_ = screenFit();
}

void Canvas::ForceUpdateCanvases() {
    if (World* w = World::Current())
        if (CanvasSystem* s = w->findSystem<CanvasSystem>()) s->UpdateLayout();
}

void Canvas::Awake() { RectTransform::Ensure(gameObject()); }

void Canvas::OnEnable() {
    world().system<CanvasSystem>().Register(*this);
    // The result is unused; the call is there to make sure the world has an EventSystem.
    world().system<EventSystem>();
    ApplyScreen();
    CanvasSystem::MarkForLayout(gameObject());  // a canvas coming up is laid out whole
}

void Canvas::OnDisable() {
    // Looks the system up without creating it, as there is nothing to unregister from if it
    // doesn't exist.
    if (CanvasSystem* s = world().findSystem<CanvasSystem>()) s->Unregister(*this);
}

// Runs once during static initialization, registering the enum's names before the component that
// has a field of that type.
static const bool canvasRegistered = [] {
    RegisterEnum<RenderMode>({{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                              {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                              {"WorldSpace", RenderMode::WorldSpace}});
    RegisterComponent<Canvas, Component>("Canvas", [](auto& t) {
        t.field("renderMode", &Canvas::renderMode);
        t.field("sortingOrder", &Canvas::sortingOrder);
        t.field("worldCamera", &Canvas::worldCamera);
        t.field("planeDistance", &Canvas::planeDistance);
        t.field("overrideSorting", &Canvas::overrideSorting);
    });
    RegisterComponent<GraphicRaycaster, Component>("GraphicRaycaster", [](auto& t) {
        t.field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics);
    });
    return true;
}();

}  // namespace engine

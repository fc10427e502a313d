/*
 * Converts points between world, viewport and screen space, builds rays from them, and looks up
 * the current world's cameras. World and screen points convert by way of viewport coordinates, so
 * the projection is worked out only in the two world-viewport methods, which must stay inverses of
 * each other. OnEnable and OnDisable keep the camera in the CameraSystem list that main and
 * allCameras search.
 */
#include "platform/camera/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/CameraSystem.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"

namespace engine {

namespace {
// Keeps points on the camera plane finite.
float SafeDepth(float z) { return std::fabs(z) < 1e-6f ? (z < 0 ? -1e-6f : 1e-6f) : z; }
}  // namespace

// A set value of zero or less counts as unset, and a screen without height gives 1 rather than a
// division by zero.
float Camera::aspect() const {
    if (aspect_ > 0) return aspect_;
    int h = Screen::height();
    return h > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(h) : 1.f;
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Transform& t = transform();
    // Camera-local coordinates: x right, y up, z forward. The transform's scale plays no part.
    Vec3 v = Quat::Inverse(t.rotation()) * (world - t.position());
    float a = aspect();
    if (orthographic) {
        float hh = orthographicSize, hw = hh * a;
        // With orthographicSize 5 and aspect 2 the half width is 10, so a local x of 5 lands at
        // 0.5 + 5 / 20 = 0.75.
        return {0.5f + v.x / (2 * hw), 0.5f + v.y / (2 * hh), v.z};
    }
    float tanHalf = std::tan(fieldOfView * 0.5f * kDeg2Rad);
    float z = SafeDepth(v.z);
    // At 90 degrees tanHalf is 1, so a local y of 5 at depth 10 lands at 0.5 + 5 / 20 = 0.75. The
    // z returned is the true depth, not the adjusted one: it is negative for a point behind the
    // camera, whose x and y come out mirrored.
    return {0.5f + v.x / (2 * tanHalf * a * z), 0.5f + v.y / (2 * tanHalf * z), v.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 vp) const {
    const Transform& t = transform();
    float a = aspect();
    Vec3 local;
    if (orthographic) {
        float hh = orthographicSize, hw = hh * a;
        local = {(vp.x - 0.5f) * 2 * hw, (vp.y - 0.5f) * 2 * hh, vp.z};
    } else {
        float tanHalf = std::tan(fieldOfView * 0.5f * kDeg2Rad);
        // Offsets scale with depth, so a vp.z of 0 gives the camera's own position whatever x and
        // y are.
        local = {(vp.x - 0.5f) * 2 * tanHalf * a * vp.z, (vp.y - 0.5f) * 2 * tanHalf * vp.z, vp.z};
    }
    return t.position() + t.rotation() * local;
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
    // At least one pixel each way, so a screen without size does not divide by zero.
    float w = static_cast<float>(std::max(1, pixelWidth())), h = static_cast<float>(std::max(1, pixelHeight()));
    return {s.x / w, s.y / h, s.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vec3 vp) const {
    Vec3 origin = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane});
    if (orthographic) return Ray(origin, transform().forward());
    // Perspective rays fan out from the camera position, so the direction is the step from there
    // to the near-plane point. It needs a nonzero nearClipPlane; at 0 the two points coincide.
    return Ray(origin, origin - transform().position());
}

Ray Camera::ScreenPointToRay(Vec3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

Camera* Camera::main() {
    World* w = World::Current();
    CameraSystem* s = w ? w->findSystem<CameraSystem>() : nullptr;
    if (!s) return nullptr;
    // The list is in enabling order, so of two tagged cameras the one enabled earlier wins,
    // whatever their depth.
    for (Camera* c : s->cameras())
        if (c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    World* w = World::Current();
    CameraSystem* s = w ? w->findSystem<CameraSystem>() : nullptr;
    if (!s) return {};
    std::vector<Camera*> out;
    for (Camera* c : s->cameras())
        if (c->isActiveAndEnabled()) out.push_back(c);
    // The stable sort keeps cameras of equal depth in enabling order.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

void Camera::OnEnable() { world().system<CameraSystem>().Add(*this); }

void Camera::OnDisable() {
    if (CameraSystem* s = world().findSystem<CameraSystem>()) s->Remove(*this);
}

// Initializing the bool runs the registration at static initialization. aspect_ is not among the
// registered fields.
static const bool cameraRegistered = [] {
    RegisterEnum<Camera::ClearFlags>({{"Skybox", Camera::ClearFlags::Skybox},
                                      {"SolidColor", Camera::ClearFlags::SolidColor},
                                      {"Depth", Camera::ClearFlags::Depth},
                                      {"Nothing", Camera::ClearFlags::Nothing}});
    RegisterComponent<Camera, Component>("Camera", [](auto& t) {
        t.field("fieldOfView", &Camera::fieldOfView);
        t.field("nearClipPlane", &Camera::nearClipPlane);
        t.field("farClipPlane", &Camera::farClipPlane);
        t.field("orthographic", &Camera::orthographic);
        t.field("orthographicSize", &Camera::orthographicSize);
        t.field("depth", &Camera::depth);
        t.field("clearFlags", &Camera::clearFlags);
        t.field("backgroundColor", &Camera::backgroundColor);
        t.field("cullingMask", &Camera::cullingMask);
    });
    return true;
}();

}  // namespace engine

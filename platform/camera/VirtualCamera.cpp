/*
 * Works out where a virtual camera should be and writes it to both state_ and its own transform.
 * UpdateState takes the position from an enabled FramingTransposer when there is a follow target,
 * then turns toward lookAt from that position. The transposer damps from the previous state's
 * position, and stateValid_ tells whether there is one: OnEnable clears it, so the next step goes
 * straight to the framed spot.
 */
#include "platform/camera/VirtualCamera.h"

#include <cmath>

#include "platform/camera/CameraSystem.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"

namespace engine {

namespace {

// The share of the remaining distance covered this frame, so that about 99% is covered in `time`.
float DampShare(float time, float dt) {
    // Tested before dt, so an undamped axis snaps into place even in a frame of zero length, while
    // a damped one stays put. It also keeps the division below from meeting a zero time.
    if (time <= 0) return 1;
    if (dt <= 0) return 0;
    constexpr float kLogResidual = 4.605170186f;  // -ln(0.01)
    // The exponential makes the result independent of frame rate: with time 1, a dt of 0.5 covers
    // 90%, and two such steps leave 0.1 * 0.1 = 1%, the same as one step of 1.
    return 1 - std::exp(-kLogResidual * dt / time);
}

}  // namespace

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
    CameraState s;
    s.position = Vec3::Lerp(a.position, b.position, t);
    s.rotation = Quat::Slerp(a.rotation, b.rotation, t);
    s.lens.fieldOfView = Mathf::Lerp(a.lens.fieldOfView, b.lens.fieldOfView, t);
    s.lens.orthographicSize = Mathf::Lerp(a.lens.orthographicSize, b.lens.orthographicSize, t);
    // A projection cannot be half flat: it switches halfway through the blend.
    s.lens.orthographic = t < 0.5f ? a.lens.orthographic : b.lens.orthographic;
    s.lens.nearClipPlane = Mathf::Lerp(a.lens.nearClipPlane, b.lens.nearClipPlane, t);
    s.lens.farClipPlane = Mathf::Lerp(a.lens.farClipPlane, b.lens.farClipPlane, t);
    return s;
}

FramingTransposer* VirtualCamera::framingTransposer() const { return GetComponent<FramingTransposer>(); }

void VirtualCamera::UpdateState(float dt) {
    Transform& t = transform();
    Quat rot = t.rotation();
    Vec3 pos = t.position();
    FramingTransposer* body = framingTransposer();
    // Framing uses the rotation the transform had on entry; the look-at turn below needs the new
    // position and so comes after.
    if (body && body->enabled() && follow) pos = body->ComputePosition(*this, rot, dt, stateValid_ ? &state_.position : nullptr);
    if (Transform* target = lookAt.get()) {
        Vec3 d = target->position() - pos;
        // A target within about 0.00001 units of the camera gives no usable direction, so the
        // rotation is kept.
        if (d.sqrMagnitude() > 1e-10f) rot = Quat::LookRotation(d);
    }
    state_.position = pos;
    state_.rotation = rot;
    state_.lens = lens;
    stateValid_ = true;
    t.SetPositionAndRotation(pos, rot);
}

void VirtualCamera::OnEnable() {
    CameraSystem& s = world().system<CameraSystem>();
    activation_ = s.nextActivation();
    stateValid_ = false;
    s.Add(*this);
}

void VirtualCamera::OnDisable() {
    if (CameraSystem* s = world().findSystem<CameraSystem>()) s->Remove(*this);
}

Vec3 FramingTransposer::ComputePosition(const VirtualCamera& vcam, Quat rot, float dt, const Vec3* previous) const {
    Transform* target = vcam.follow.get();
    // Without a target the camera stays where it was.
    if (!target) return previous ? *previous : vcam.transform().position();
    Vec3 aim = target->position() + trackedObjectOffset;
    float h = static_cast<float>(Screen::height());
    float aspect = h > 0 ? static_cast<float>(Screen::width()) / h : 1.f;
    // Half the height of the view at cameraDistance: 60 degrees at distance 10 gives about 5.77.
    float halfH = std::tan(vcam.lens.fieldOfView * 0.5f * kDeg2Rad) * cameraDistance;
    float halfW = halfH * aspect;
    // The camera shifts opposite to where the target should appear. With halfW 8, screenX 0.75
    // moves it 4 to the left, which puts the target three quarters across. screenY counts from the
    // top: above 0.5 the camera rises and the target sinks in the picture.
    Vec3 offset{-(screenX - 0.5f) * 2 * halfW, (screenY - 0.5f) * 2 * halfH, -cameraDistance};
    Vec3 desired = aim + rot * offset;
    if (!previous) return desired;
    // The remaining distance is turned into camera axes so that each damping time acts sideways,
    // vertically or in depth as seen on screen, then turned back.
    Vec3 local = Quat::Inverse(rot) * (desired - *previous);
    local.x *= DampShare(xDamping, dt);
    local.y *= DampShare(yDamping, dt);
    local.z *= DampShare(zDamping, dt);
    return *previous + rot * local;
}

// Registers the lens record ahead of VirtualCamera, which has a field of that type.
static const bool vcamRegistered = [] {
    RegisterRecord<LensSettings>("LensSettings", [](auto& t) {
        t.field("fieldOfView", &LensSettings::fieldOfView);
        t.field("orthographicSize", &LensSettings::orthographicSize);
        t.field("orthographic", &LensSettings::orthographic);
        t.field("nearClipPlane", &LensSettings::nearClipPlane);
        t.field("farClipPlane", &LensSettings::farClipPlane);
    });
    RegisterComponent<VirtualCamera, Component>("VirtualCamera", [](auto& t) {
        t.field("priority", &VirtualCamera::priority);
        t.field("follow", &VirtualCamera::follow);
        t.field("lookAt", &VirtualCamera::lookAt);
        t.field("lens", &VirtualCamera::lens);
    });
    RegisterComponent<FramingTransposer, Component>("FramingTransposer", [](auto& t) {
        t.field("cameraDistance", &FramingTransposer::cameraDistance);
        t.field("trackedObjectOffset", &FramingTransposer::trackedObjectOffset);
        t.field("xDamping", &FramingTransposer::xDamping);
        t.field("yDamping", &FramingTransposer::yDamping);
        t.field("zDamping", &FramingTransposer::zDamping);
        t.field("screenX", &FramingTransposer::screenX);
        t.field("screenY", &FramingTransposer::screenY);
    });
    return true;
}();

}  // namespace engine

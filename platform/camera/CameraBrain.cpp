/*
 * Picks the winning virtual camera, advances it one step and puts the result, blended if need be,
 * on this object's transform and its Camera. ManualUpdate handles a change of camera before it
 * updates the new one, and keeps what it last showed in output_ as the start of a later blend.
 * Only the chosen virtual camera is updated in a step.
 */
#include "platform/camera/CameraBrain.h"

#include "platform/camera/Camera.h"
#include "platform/camera/CameraSystem.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"

namespace engine {

Camera* CameraBrain::outputCamera() const { return GetComponent<Camera>(); }

VirtualCamera* CameraBrain::choose() const {
    CameraSystem* s = world().findSystem<CameraSystem>();
    if (!s) return nullptr;
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : s->virtualCameras()) {
        if (!v->isActiveAndEnabled()) continue;
        // With priorities 10 and 10 and activations 3 and 7, the second wins.
        if (!best || v->priority > best->priority || (v->priority == best->priority && v->activation() > best->activation())) best = v;
    }
    return best;
}

void CameraBrain::ManualUpdate(float dt) {
    VirtualCamera* live = choose();
    if (live != active_.get()) {
        // A blend needs something already shown and both an old and a new camera, so the first
        // camera ever chosen cuts in.
        bool blend = hasOutput_ && active_ && live && defaultBlend.style != BlendStyle::Cut && defaultBlend.time > 0;
        blending_ = blend;
        if (blend) {
            // Starts from the last output, not the old camera's state, so a change in mid-blend
            // continues without a jump.
            blendFrom_ = output_;
            blendElapsed_ = 0;
            blendDuration_ = defaultBlend.time;
            blendStyle_ = defaultBlend.style;
        }
        if (live) live->InvalidateState();
        active_.reset(live);
    }
    // With no live camera the transform and lens keep their last values. active_ is now empty, so
    // the next camera cuts.
    if (!live) return;
    live->UpdateState(dt);
    CameraState s = live->state();
    if (blending_) {
        blendElapsed_ += dt;
        // With a duration of 0.5 and a dt of 0.1, the first step gives t = 0.2 before easing. The
        // start is frozen but the end is the live state, so the blend homes in on a moving camera.
        float t = Mathf::Clamp01(blendElapsed_ / blendDuration_);
        if (blendStyle_ == BlendStyle::EaseInOut) t = Mathf::SmoothStep(0, 1, t);
        s = CameraState::Lerp(blendFrom_, s, t);
        if (blendElapsed_ >= blendDuration_) blending_ = false;
    }
    transform().SetPositionAndRotation(s.position, s.rotation);
    if (Camera* cam = outputCamera()) {
        cam->fieldOfView = s.lens.fieldOfView;
        cam->orthographicSize = s.lens.orthographicSize;
        cam->orthographic = s.lens.orthographic;
        cam->nearClipPlane = s.lens.nearClipPlane;
        cam->farClipPlane = s.lens.farClipPlane;
    }
    output_ = s;
    hasOutput_ = true;
}

void CameraBrain::OnEnable() { world().system<CameraSystem>().Add(*this); }

void CameraBrain::OnDisable() {
    if (CameraSystem* s = world().findSystem<CameraSystem>()) s->Remove(*this);
}

static const bool brainRegistered = [] {
    RegisterEnum<CameraBrain::BlendStyle>({{"Cut", CameraBrain::BlendStyle::Cut},
                                           {"EaseInOut", CameraBrain::BlendStyle::EaseInOut},
                                           {"Linear", CameraBrain::BlendStyle::Linear}});
    RegisterRecord<CameraBrain::Blend>("CameraBlend", [](auto& t) {
        t.field("style", &CameraBrain::Blend::style);
        t.field("time", &CameraBrain::Blend::time);
    });
    RegisterComponent<CameraBrain, Component>("CameraBrain", [](auto& t) {
        t.field("defaultBlend", &CameraBrain::defaultBlend);
        t.field("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
    });
    return true;
}();

}  // namespace engine

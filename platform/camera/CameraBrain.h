#pragma once
// Sits on the real camera and puts it, each frame after LateUpdate, at the live virtual camera:
// the enabled one with the highest priority (the most recently enabled among equals). A change of
// live camera cuts, or blends from where the camera was over the default blend's time.
#include "platform/camera/VirtualCamera.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"

namespace engine {

class Camera;

class CameraBrain : public Component {
public:
    enum class BlendStyle { Cut, EaseInOut, Linear };
    struct Blend {
        BlendStyle style = BlendStyle::EaseInOut;
        float time = 0.5f;
    };

    Blend defaultBlend;
    // Follow in real time rather than game time.
    bool ignoreTimeScale = false;

    VirtualCamera* activeVirtualCamera() const { return active_.get(); }
    bool isBlending() const { return blending_; }
    Camera* outputCamera() const;
    // One step of the rig (the camera system calls it after LateUpdate).
    void ManualUpdate(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    VirtualCamera* choose() const;
    Ref<VirtualCamera> active_;
    bool blending_ = false;
    float blendElapsed_ = 0;
    float blendDuration_ = 0;
    BlendStyle blendStyle_ = BlendStyle::Cut;
    CameraState blendFrom_;
    CameraState output_;
    bool hasOutput_ = false;
};

}  // namespace engine

#pragma once
// The follow camera as the game manager drives it: the transform it follows and its camera distance.
// It sits on the game manager's follow-camera rig object.
#include "platform/runtime/Transform.h"

class IFollowCameraRig {
public:
    virtual ~IFollowCameraRig() = default;
    virtual engine::Transform* FollowTarget() const = 0;
    virtual void SetFollowTarget(engine::Transform* target) = 0;
    virtual float CameraDistance() const = 0;
    virtual void SetCameraDistance(float distance) = 0;
};

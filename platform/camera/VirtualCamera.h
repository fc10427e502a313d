#pragma once
// A camera placement the brain may put the real camera at: a priority, the targets it follows and
// looks at, and a lens. Its body (a FramingTransposer beside it) places it behind the follow
// target; without one it stays where its Transform is. With a look-at target it turns to face it.
// The live camera's Transform is moved to its result each frame.
#include "platform/math/Quat.h"
#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"

namespace engine {

class FramingTransposer;
class Transform;

struct LensSettings {
    float fieldOfView = 60;
    float orthographicSize = 5;
    // A flat view (the 2D mini-games): the brain switches the real camera to orthographic with it.
    bool orthographic = false;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
};

struct CameraState {
    Vec3 position{};
    Quat rotation{};
    LensSettings lens;
    static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

class VirtualCamera : public Component {
public:
    int priority = 10;
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    LensSettings lens;

    FramingTransposer* framingTransposer() const;
    // The placement worked out by the last update.
    const CameraState& state() const { return state_; }
    // Works out this frame's placement; damping starts from the last one unless invalidated.
    void UpdateState(float dt);
    // The next update jumps straight to its target (after a cut, or when this camera goes live).
    void InvalidateState() { stateValid_ = false; }
    bool previousStateIsValid() const { return stateValid_; }
    // When it was last enabled (newer wins equal priorities).
    int activation() const { return activation_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    CameraState state_;
    bool stateValid_ = false;
    int activation_ = 0;
};

// Keeps the follow target at a screen point of the view (0.5, 0.5: the centre; y grows downward)
// from `cameraDistance` along the view, without turning the camera. Damping (seconds to catch up,
// per camera axis; 0 is rigid) smooths moves of the target and changes of the distance.
class FramingTransposer : public Component {
public:
    float cameraDistance = 10;
    Vec3 trackedObjectOffset{};
    float xDamping = 1;
    float yDamping = 1;
    float zDamping = 1;
    float screenX = 0.5f;
    float screenY = 0.5f;

    // Where the camera goes this frame for a rotation, from `previous` when there is one.
    Vec3 ComputePosition(const VirtualCamera& vcam, Quat rotation, float dt, const Vec3* previous) const;
};

}  // namespace engine

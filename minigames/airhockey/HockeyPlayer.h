#pragma once
// The player's mallet, dragged by the pointer over the table's "RayCast" plane. A press takes the
// reference point where the pointer meets the plane; each frame of the drag the mallet moves by the
// pointer's hit minus that point, from the dontMoveForFrames-th frame on, within its clamps. A dynamic
// mallet's reference point closes lerpConstant of the way to the hit each frame first, so the mallet
// follows the finger and comes to rest when it does; otherwise it keeps going while the finger is held
// away from the press. The body goes to that place at up to followSpeed: moved there in one step, a
// quick strike would carry it through the puck between two physics steps.
#include "platform/math/Vec.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"

class HockeyPlayer : public engine::Component {
public:
    static constexpr const char* RayCastLayerName = "RayCast";

    float xClamp = 2;
    float zClampMin = -4;
    float zClampMax = 0;
    bool isDynamic = false;
    float lerpConstant = 0.5f;
    int dontMoveForFrames = 3;
    float followSpeed = 12;  // units per second the body may go toward the mallet's place
    bool _isMoving = false;
    int _frameCounter = 0;
    engine::Vec3 followingRayVector{};
    engine::Vec3 RayVector{};
    int _raycastLayer = 0;
    engine::Ref<engine::Rigidbody> rb;

    // The drag's first point: where the pointer meets the "RayCast" plane, within 10 units.
    void SetFirstPoint(engine::Vec3 screenPoint);
    // One frame of a drag with the pointer at `screenPoint`.
    void Move(engine::Vec3 screenPoint);
    // The mallet was put on its spawn point: it stays there, whatever place the drag had it going to.
    void PlacedAt(engine::Vec3 at);

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

private:
    bool CastPointer(engine::Vec3 screenPoint, float maxDistance, engine::Vec3& hitPoint) const;
    // The mallet's place by the drag: where the body is headed, or where it stands once there.
    engine::Vec3 Place() const;

    engine::Vec3 _target{};
    bool _hasTarget = false;  // the body is on its way to _target
};

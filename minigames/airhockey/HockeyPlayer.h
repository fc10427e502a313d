#pragma once
// The player's mallet, dragged by the pointer over the table's "RayCast" plane: during a drag its place is
// where it stood at the press plus the pointer's travel from the press point, within its clamps, from
// the dontMoveForFrames-th frame of the drag on; it goes there at up to followSpeed.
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
    int dontMoveForFrames = 3;
    float followSpeed = 12;  // units per second the mallet may go toward the finger's place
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
    // The mallet was put back on its spawn point: a drag in progress goes on from there.
    void ResetDrag(engine::Vec3 at);

    void FixedUpdate() override;

    void Awake() override;
    void Update() override;

private:
    bool CastPointer(engine::Vec3 screenPoint, float maxDistance, engine::Vec3& hitPoint) const;

    engine::Vec3 _pressPosition{};
    engine::Vec3 _target{};
    bool _hasTarget = false;  // the mallet is on its way to _target
};

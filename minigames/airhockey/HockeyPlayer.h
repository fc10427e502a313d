#pragma once
// The player's mallet, dragged by the pointer over the table's "RayCast" plane: each frame of a drag
// it travels by the pointer's offset from a reference point (which follows the pointer when
// isDynamic), within its clamps, after the first dontMoveForFrames frames.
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
    bool isDynamic = true;
    float lerpConstant = 0.5f;
    int dontMoveForFrames = 3;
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

    void Awake() override;
    void Update() override;

private:
    bool CastPointer(engine::Vec3 screenPoint, float maxDistance, engine::Vec3& hitPoint) const;
};

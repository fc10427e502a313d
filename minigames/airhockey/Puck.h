#pragma once
// The puck in play: its speed is held within velocityClamp along each ground axis (one limit a
// frame), a puck at rest near the opponent is pushed toward it, and one that has touched no BugWall
// for 7 s is replaced. Goals, kill walls and mallets reach the manager through it.
#include "platform/math/Vec.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"

class AirHockeyController;

class Puck : public engine::Component {
public:
    static constexpr float BugTime = 7;

    engine::Ref<AirHockeyController> airHockeyController;
    engine::Ref<engine::Rigidbody> _rb;
    bool isGameStarted = false;
    float _bugTimer = BugTime;

    // The velocity with the first exceeded limit corrected: z above, z below, x above, x below.
    static engine::Vec3 ClampVelocity(engine::Vec3 v, float limit);

    engine::Vec3 GetVelocity() const;
    // Replaced or scored: later contacts of this puck are ignored until it is gone.
    void Retire() { _retired = true; }
    bool Retired() const { return _retired; }

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& c) override;

private:
    bool _retired = false;
};

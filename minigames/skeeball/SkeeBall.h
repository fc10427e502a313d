#pragma once
// One skee-ball: it waits at the lane's start until a swipe (touch down, touch up) rolls it up the
// ramp, aimed partly by the swipe and partly by the nearest authored good throw. The first hole it
// drops into scores; a ball that finds none is gone 4 s after its throw.
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"

class SkeeBallManager;

class SkeeBall : public engine::Component {
public:
    static constexpr float LifeAfterThrow = 4.f;

    float minimumMultiplier = 0;
    float maximumMultiplier = 0;
    float swipeTimeNormal = 0;
    float aimAmountMinimum = 0;
    float aimAmountMaximum = 100;
    std::vector<engine::Vec3> bestShots;  // x sideways, y forward
    engine::Ref<engine::AudioSource> hitSound;
    engine::Ref<engine::AudioSource> rollSound;
    engine::Ref<engine::GameObject> ramp;
    engine::Ref<engine::GameObject> back;
    engine::Ref<SkeeBallManager> manager;
    bool ballShot = false;
    bool startSet = false;
    bool initialized = false;
    bool destroyed = false;
    bool rollOn = true;
    engine::Vec3 startPos{};
    engine::Vec3 endPos{};
    float startTime = 0;
    float force = 15;  // authored, not used

    void Setup(SkeeBallManager* owner);
    engine::Routine DestroyAfter(float seconds);
    // Rolls the ball for a swipe from startPos to endPos that took `duration` seconds, with `aim`
    // percent of the swipe against the best shot.
    void Throw(float duration, float aim);

    void Update() override;
    void OnCollisionEnter(const engine::Collision& c) override;
    void OnCollisionExit(const engine::Collision& c) override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool IsLane(const engine::GameObject* go) const;
};

/*
 * Reports one overtake to the manager for each car that enters the sensor, along with whether its
 * sideways gap to the bike was under the close threshold.
 */
#include "minigames/moto/ScoreCollider.h"

#include <algorithm>

#include "minigames/moto/MotoGameManager.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"

using namespace engine;

namespace {
const bool scoreColliderRegistered = RegisterComponent<ScoreCollider, Component>("ScoreCollider", [](auto& t) {
    t.field("motorCycle", &ScoreCollider::motorCycle);
});
}  // namespace

float ScoreCollider::DistanceTo(const Collider& car) const {
    GameObject* bike = motorCycle.get();
    if (!bike) return 0;
    const Bounds c = car.bounds();
    if (Collider* own = bike->GetComponent<Collider>()) {
        const Bounds b = own->bounds();
        // At most one difference is positive: a bike from -0.4 to 0.4 and a car from 1 to 2.6 give
        // 0.6 and -3, so the gap is 0.6. When they overlap in x, the 0 wins.
        return std::max({c.min().x - b.max().x, b.min().x - c.max().x, 0.f});
    }
    // Without a collider the bike counts as a point, so its own width is not taken off the gap.
    const float x = bike->transform().position().x;
    return std::max({c.min().x - x, x - c.max().x, 0.f});
}

void ScoreCollider::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Car")) return;
    MotoGameManager* game = MotoGameManager::instance.get();
    if (!game) return;
    const float distance = DistanceTo(other);
    Log::Info(Format::Compose("Overtake distance: {0}", distance));
    game->AddScore(1, distance < game->closeOverTakeThreshold);
}

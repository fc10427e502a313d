#include "minigames/basketball/BasketBall.h"

#include "minigames/basketball/BasketballGameManager.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Serialize.h"

using namespace engine;

namespace {
const bool basketBallRegistered = RegisterComponent<BasketBall, Component>("BasketBall", [](auto& t) {
    t.field("IsReady", &BasketBall::IsReady);
});
}  // namespace

void BasketBall::Awake() { rb = GetComponent<Rigidbody>(); }

void BasketBall::OnTriggerEnter(Collider& other) {
    const std::string& name = other.gameObject().name();
    if (name == "BallContainer") {
        IsReady = true;
        return;
    }
    if (name != "ScoreCollider") return;
    // Only on the way down: a ball rising through the net from below does not count.
    if (rb && rb->velocity().y > 0) return;
    if (BasketballGameManager* game = BasketballGameManager::instance.get()) game->AddScore(0);
}

#include "TutorialAutopilot.h"

#include <cmath>

#include "core/gamemanager/GameManager.h"
#include "platform/camera/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "progression/tutorial/TutorialBreadCrumbs.h"

using namespace engine;

namespace {
float GroundDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The stick direction that walks the player from `at` toward `goal`.
Vec2 StickToward(Vec3 at, Vec3 goal) {
    Vec3 d{goal.x - at.x, 0, goal.z - at.z};
    // The player moves along the stick turned by the camera's yaw: turn the ground direction back.
    if (Camera* camera = Camera::main()) {
        const Vec3 forward = camera->transform().forward();
        if (forward.x * forward.x + forward.z * forward.z > 1e-10f) {
            const float yaw = std::atan2(forward.x, forward.z) * 57.29577951308232f;
            d = Quat::AngleAxis(-yaw, Vec3::up()) * d;
        }
    }
    const float length = std::hypot(d.x, d.z);
    return length > 0 ? Vec2{d.x / length, d.z / length} : Vec2{};
}
}  // namespace

Vec2 TutorialAutopilot::Direction() {
    GameManager* gm = GameManager::Instance();
    GameObject* player = gm ? gm->Player() : nullptr;
    GameObject* trailObject = gm ? gm->_tutorialBreadCrumbs.get() : nullptr;
    auto* trail = trailObject ? trailObject->GetComponent<TutorialBreadCrumbs>() : nullptr;
    if (!player) return {};
    const Vec3 at = player->transform().position();
    if (_waypoint) {
        if (GroundDistance(*_waypoint, at) >= ArriveDistance) return StickToward(at, *_waypoint);
        _waypoint.reset();
    }
    if (!trail || !trail->Running()) return {};
    // Only the trail, as a new player sees it: a run that gets stuck at a door shows a trail that does.
    const Vec3 goal = trail->FindCorners(at).second;
    if (GroundDistance(goal, at) < ArriveDistance) return {};
    return StickToward(at, goal);
}

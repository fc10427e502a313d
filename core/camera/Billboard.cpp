#include "core/camera/Billboard.h"

#include "core/gamemanager/GameManager.h"
#include "platform/camera/Camera.h"
#include "platform/math/Quat.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Transform.h"

using namespace engine;

int32_t Billboard::UpdateInterval = 10;

namespace {
const bool billboardRegistered = RegisterComponent<Billboard, Component>(
    "Billboard", [](auto& t) { t.field("_forcePerFrameUpdate", &Billboard::_forcePerFrameUpdate); });
}

void Billboard::Awake() { _updateFrame = Random::Range(0, 10); }

void Billboard::Update() {
    ++_updateFrame;
    if (_updateFrame <= UpdateInterval && !_forcePerFrameUpdate) return;
    _updateFrame = 0;
    // The overlay camera rides on the main camera, so facing it is facing the view, wherever the view
    // looks from (a visit's pan, the wheel's close-up).
    GameManager* gm = GameManager::Instance();
    Camera* camera = gm ? gm->OverlayCamera() : nullptr;
    if (!camera) return;
    const Vec3 own = transform().position();
    const Vec3 cam = camera->transform().position();
    transform().setRotation(Quat::LookRotation(Vec3(0, own.y - cam.y, own.z - cam.z), camera->transform().up()));
}

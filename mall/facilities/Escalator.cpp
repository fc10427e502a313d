#include "mall/facilities/Escalator.h"

#include "core/gamemanager/GameManager.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Serialize.h"

using namespace engine;

namespace {
const bool registered = RegisterComponent<Escalator, Component>("Escalator");
}

void Escalator::Start() {
    GameManager* gm = GameManager::Instance();
    GameObject* hudObject = gm ? gm->NotificationHUD() : nullptr;
    if (auto* hud = hudObject ? hudObject->GetComponent<IManagedNotificationsHUD>() : nullptr)
        hud->ToggleEscalatorButton(true, ToggleDuration);
}

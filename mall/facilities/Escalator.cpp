/*
 * Publishes a count of escalators and, if the manager, the HUD object and its component all exist,
 * turns the HUD's button on.
 */
#include "mall/facilities/Escalator.h"

#include "core/gamemanager/GameManager.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {
const bool escalatorRegistered = RegisterComponent<Escalator, Component>("Escalator");
}

void Escalator::Awake() {
    // The escalators of the loaded floors, for the run summary.
    World* w = &world();
    // Captures the world, not this escalator, so the count still works after this one is gone;
    // each further escalator sets the same key to an equal callback.
    w->SetSummaryValue("floors.escalators", [w] { return Format::ToText(w->FindObjectsOfType<Escalator>().size()); });
}

void Escalator::Start() {
    GameManager* gm = GameManager::Instance();
    GameObject* hudObject = gm ? gm->NotificationHUD() : nullptr;
    if (auto* hud = hudObject ? hudObject->GetComponent<IManagedNotificationsHUD>() : nullptr)
        hud->ToggleEscalatorButton(true, ToggleDuration);
}

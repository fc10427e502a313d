/*
 * Shared helpers for the tutorial steps: lookups of the malls, a venue, the player and its
 * inventory, and the calls that steer the arrows and the player's movement. Each lookup goes
 * through the game manager anew and yields null (or a zero position) when a link in the chain is
 * absent, so callers have to test the result. A step that cannot go on ends through FailStep,
 * which marks it both failed and completed.
 */
#include "progression/tutorial/TutorialStep.h"

#include "core/floors/Mall.h"
#include "core/gamemanager/GameManager.h"
#include "core/gamemanager/GameManagerLinks.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Transform.h"
#include "characters/player/PlayerController.h"
#include "mall/venues/Shop.h"

using namespace engine;

namespace {
const bool tutorialStepRegistered = RegisterComponent<TutorialStep, Component>("TutorialStep");

IManagedPlayer* PlayerMovement() {
    GameManager* gm = GameManager::Instance();
    GameObject* player = gm ? gm->Player() : nullptr;
    return player ? player->GetComponent<IManagedPlayer>() : nullptr;
}
}  // namespace

void TutorialStep::ExitStep() {
    ToggleArrows(false);
    ReleaseMovement();
    Log::Info("DONE " + gameObject().name());
}

Mall* TutorialStep::ReadyInitialMall() {
    GameManager* gm = GameManager::Instance();
    Mall* mall = gm ? gm->InitialMall() : nullptr;
    return mall && mall->IsSetUp() ? mall : nullptr;
}

Mall* TutorialStep::ActiveInitialMall() {
    GameManager* gm = GameManager::Instance();
    Mall* mall = ReadyInitialMall();
    // A ready mall implies that gm is not null, since ReadyInitialMall reached it through the same
    // instance; the order of the && keeps the dereference behind that test.
    return mall && gm->CurrentMall() == mall ? mall : nullptr;
}

Mall* TutorialStep::ReadyCurrentMall() {
    GameManager* gm = GameManager::Instance();
    Mall* mall = gm ? gm->CurrentMall() : nullptr;
    return mall && mall->IsSetUp() ? mall : nullptr;
}

void TutorialStep::PointArrows(Vec3 target) {
    if (GameManager* gm = GameManager::Instance()) gm->AssignTutorialTarget(target);
}

void TutorialStep::ToggleArrows(bool on) {
    if (GameManager* gm = GameManager::Instance()) gm->ToggleTutorialArrows(on);
}

void TutorialStep::BlockMovement() {
    if (IManagedPlayer* player = PlayerMovement()) player->ToggleMovement(false, this, false);
    // Set even when there is no player, so the flag records the request and not its effect.
    _movementBlocked = true;
}

void TutorialStep::ReleaseMovement() {
    if (!_movementBlocked) return;
    // Clearing the flag makes a second release do nothing: ExitStep and ResetStep both end up
    // here.
    _movementBlocked = false;
    if (IManagedPlayer* player = PlayerMovement()) player->ToggleMovement(true, this, false);
}

void TutorialStep::FailStep(const std::string& what) {
    Log::Error("[TUTORIAL] " + gameObject().name() + ": " + what + "; the step is skipped");
    ToggleArrows(false);
    // _completed ends the step and _failed tells this end from a reached goal, so both are set.
    _failed = true;
    _completed = true;
}

Shop* TutorialStep::FindShop(const std::string& path, bool currentMall) {
    Mall* mall = currentMall ? ReadyCurrentMall() : ReadyInitialMall();
    // A venue that is not a Shop comes out as null, just like a missing one.
    return mall ? dynamic_cast<Shop*>(mall->GetShopByPath(path)) : nullptr;
}

InventoryBase* TutorialStep::PlayerInventory() {
    GameManager* gm = GameManager::Instance();
    GameObject* player = gm ? gm->Player() : nullptr;
    PlayerController* controller = player ? player->GetComponent<PlayerController>() : nullptr;
    return controller ? controller->CharacerInventory() : nullptr;
}

Vec3 TutorialStep::PlayerPosition() {
    GameManager* gm = GameManager::Instance();
    GameObject* player = gm ? gm->Player() : nullptr;
    return player ? player->transform().position() : Vec3{};
}

// Callers may pass a lookup result unchecked: on null the step has already been failed when this
// returns, and they only have to leave StartStep.
Shop* TutorialStep::StartAtVenue(Shop* shop, const std::string& path, bool pauseCustomers) {
    if (!shop) {
        FailStep("no venue " + path);
        return nullptr;
    }
    if (pauseCustomers) {
        Log::Info(Format::Compose("[TUTORIAL] Customer spawn pause for {0}", shop->Id()));
        shop->ToggleCustomerCreation(false);
    }
    return shop;
}

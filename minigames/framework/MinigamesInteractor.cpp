/*
 * Starts mini-games from trigger volumes and settles each visit when it ends. Open blocks further
 * openings, stores the return position and hands Play the shared end callback, which moves the
 * player and pays the winnings. The block and the position are static, so they are common to all
 * machines and the callback needs no machine to be alive.
 */
#include "minigames/framework/MinigamesInteractor.h"

#include "core/gamemanager/GameManager.h"
#include "minigames/framework/MinigamesManager.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {
const bool minigamesInteractorRegistered = RegisterComponent<MinigamesInteractor, Component>("MinigamesInteractor", [](auto& t) {
    t.field("gameName", &MinigamesInteractor::gameName);
    t.field("gamePrettyName", &MinigamesInteractor::gamePrettyName);
    t.field("returnPoint", &MinigamesInteractor::returnPoint);
});

bool IsPlayer(const Collider& other) { return other.gameObject().name() == "Player"; }
}  // namespace

void MinigamesInteractor::OnTriggerStay(Collider& other) {
    // Tested on every stay event and not just on entry, so a player who walks in with a finger
    // down gets the game on release.
    if (gameName.empty() || Input::GetMouseButton(0) || !canOpen || !IsPlayer(other)) return;
    Open();
}

void MinigamesInteractor::OnTriggerExit(Collider& other) {
    // The flag is shared, so stepping out of one machine's trigger re-arms them all.
    if (IsPlayer(other)) canOpen = true;
}

void MinigamesInteractor::Open() {
    // Refused or not, the machine waits for the player to step out before it tries again.
    canOpen = false;
    // Cleared first so that a machine without a return point does not inherit the position of the
    // one opened before.
    _returnPosition.reset();
    if (returnPoint) _returnPosition = returnPoint->position();
    MinigamesManager::Play(gameName, gamePrettyName, EndCallback());
}

bool MinigamesInteractor::OpenByName(const std::string& sceneName) {
    for (MinigamesInteractor* machine : World::Get().FindObjectsOfType<MinigamesInteractor>())
        if (machine->gameName == sceneName) {
            machine->Open();
            // Open returns nothing, so success is read from the manager's state. The search stops
            // at the first machine with that name even if its game was refused.
            return MinigamesManager::State() != MinigamesManager::VisitState::Idle;
        }
    // No machine means no return point: the player is not moved at the end, and openings stay
    // blocked until a trigger exit.
    canOpen = false;
    _returnPosition.reset();
    return MinigamesManager::Play(sceneName, sceneName, EndCallback());
}

const std::function<void()>& MinigamesInteractor::EndCallback() {
    static const std::function<void()> callback = [] {
        // Blocked again here because an exit event during the visit may have lifted the block set
        // by Open.
        canOpen = false;
        GameManager* gm = GameManager::Instance();
        GameObject* player = gm ? gm->Player() : nullptr;
        if (player && _returnPosition) {
            // Outside every trigger there is no trigger to step out of: the machines may open again.
            player->transform().setPosition(*_returnPosition);
            canOpen = true;
        }
        // Cleared before the early return below, so a visit that earned nothing leaves no position
        // behind.
        _returnPosition.reset();
        const int amount = MinigamesManager::MoneyEarned;
        if (amount <= 0 || !gm) return;
        // The player has already been moved, so the payment is placed at the return point, or at
        // the zero vector when there is no player. Winnings of 150 also raise TotalPaid by 150.
        gm->EarnMoney(amount, EarningType::IdleShop, player ? player->transform().position() : Vec3{}, 0.f);
        MinigamesManager::TotalPaid += amount;
    };
    return callback;
}

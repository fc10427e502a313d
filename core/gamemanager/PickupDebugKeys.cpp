/*
 * Each press of P while the control is enabled places one pickup near the player through the
 * GameManager, then advances to the next kind in the round.
 */
#include "core/gamemanager/PickupDebugKeys.h"

#include <array>
#include <string>

#include "core/gamemanager/GameManager.h"
#include "platform/input/Input.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Transform.h"

using namespace engine;

namespace {
const bool pickupDebugKeysRegistered = RegisterComponent<PickupDebugKeys, Component>("PickupDebugKeys");

// The order here is the order of the round, and _next is an index into it.
constexpr std::array<CollectibleType, 5> kRound = {CollectibleType::VIPDay, CollectibleType::CustomerRush,
                                                   CollectibleType::DoubleIncome, CollectibleType::FillShelves,
                                                   CollectibleType::MoneyBag};
}  // namespace

void PickupDebugKeys::Update() {
    if (!enabled || !Input::GetKeyDown(KeyCode::P)) return;
    GameManager* gm = GameManager::Instance();
    GameObject* player = gm ? gm->Player() : nullptr;
    // Returns before _next moves, so a press without a player does not skip a pickup.
    if (!player) return;
    const CollectibleType type = kRound[static_cast<size_t>(_next)];
    // Wraps from 4 back to 0, following the array's size.
    _next = (_next + 1) % static_cast<int>(kRound.size());
    // Clear of the player, so the pickup waits for the player to walk in rather than opening at once.
    const Vec3 at = player->transform().position() + Vec3{1.5f, 0, 0};
    Log::Info("[PICKUPS] Debug pickup " + std::to_string(static_cast<int>(type)) + " placed");
    // Money bags have their own spawn call; the other kinds share SpawnCollectible.
    if (type == CollectibleType::MoneyBag) gm->SpawnMoneyBag(at, nullptr, nullptr, true);
    else gm->SpawnCollectible(type, at, nullptr, nullptr, true);
}

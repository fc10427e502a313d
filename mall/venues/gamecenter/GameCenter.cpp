/*
 * Runs a venue where each customer is tied to one arcade machine. Finished buildings add machines
 * to a list, CreateCustomer picks a free one at random and spawns a player for it, and the
 * callback handed over with the machine leads to PayForGame. That frees the machine, pays the
 * price of one game and adds it to the tally.
 */
#include "mall/venues/gamecenter/GameCenter.h"

#include <algorithm>
#include <limits>

#include "characters/customers/ArcadeCustomerController.h"
#include "core/floors/PriceConfig.h"
#include "core/gamemanager/GameManager.h"
#include "core/gamemanager/GlobalConfig.h"
#include "core/utils/ShuffleIList.h"
#include "mall/venues/VenueTally.h"
#include "mall/venues/gamecenter/ArcadeMachine.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {

const bool gameCenterRegistered = RegisterComponent<GameCenter, Shop>("GameCenter", [](auto& t) {
    t.field("_minVipInterval", &GameCenter::_minVipInterval);
    t.field("_maxVipInterval", &GameCenter::_maxVipInterval);
    t.field("_rapidVipChance", &GameCenter::_rapidVipChance);
    t.field("_customerPrice", &GameCenter::_customerPrice);
});

constexpr float kPayDelay = 0.5f;

}  // namespace

// The handle is kept because VipTimerRunning reads it.
void GameCenter::Start() {
    _vipRoutine = StartRoutine(UncappedVipTimer(_minVipInterval, _maxVipInterval, _rapidVipChance));
}

// Replaces the base method without calling it. The same building may be passed twice, since listed
// machines are skipped.
void GameCenter::CheckConstructedBuilding(GameObject* building, bool /*inPlayTime*/) {
    // Only machines: a game-center building brings no zones, upgrade areas or idle boxes.
    if (!building) return;
    for (ArcadeMachine* machine : building->GetComponentsInChildren<ArcadeMachine>(true)) {
        const bool listed = std::any_of(_arcades.begin(), _arcades.end(), [machine](const Ref<ArcadeMachine>& r) { return r.get() == machine; });
        if (listed) continue;
        _arcades.emplace_back(machine);
        Log::Info("[ARCADE] Found arcade: " + machine->gameObject().name());
    }
}

// An override of 0 or less counts as unset. For example, a price of 20 with a bonus of 5 and a VIP
// multiplier of 3 gives (20 + 5) * 3 = 75; a normal customer pays 25.
int GameCenter::GamePrice(bool vip) const {
    int64_t price = _customerPrice;
    if (const ShopOverride* entry = GameManager::GetShopPriceOverride(this); entry && entry->IndividualSellPriceOverride() > 0)
        price = entry->IndividualSellPriceOverride();
    int64_t multiplier = 1;
    if (vip) {
        GameManager* gm = GameManager::Instance();
        multiplier = gm && gm->Config() ? gm->Config()->VIPCashMultiplier() : 1;
    }
    const int64_t pay = (price + BonusMoney()) * multiplier;
    // The sum is done in 64 bits and clamped before the cast, so a large product ends at int max
    // instead of wrapping, and a negative one becomes 0.
    return static_cast<int>(std::clamp<int64_t>(pay, 0, std::numeric_limits<int>::max()));
}

AIControllerBase* GameCenter::CreateCustomer(bool vip) {
    // Shuffles a copy, so the order of _arcades stays as it was found.
    std::vector<Ref<ArcadeMachine>> machines = _arcades;
    ShuffleIList::Shuffle(machines);
    ArcadeMachine* machine = nullptr;
    for (const Ref<ArcadeMachine>& r : machines)
        if (r && !r->Reserved()) {
            machine = r.get();
            break;
        }
    // The machine is sought before the spawn, so a full venue creates no customer that would have
    // nowhere to go.
    if (!machine) return nullptr;
    auto* customer = SpawnCustomer<ArcadeCustomerController>("arcade customer controller");
    if (!customer) return nullptr;
    GameManager* gm = GameManager::Instance();
    if (vip || (gm && gm->IsVIPDayActive())) customer->SetVIP(true);
    // The callback runs later, when venue, customer or machine may be gone, so it holds Refs and
    // checks the venue before using it.
    Ref<GameCenter> self(this);
    Ref<ArcadeCustomerController> customerRef(customer);
    Ref<ArcadeMachine> machineRef(machine);
    customer->AssignArcade(this, machine, nullptr, [self, customerRef, machineRef] {
        if (GameCenter* venue = self.get()) venue->PayForGame(customerRef.get(), machineRef.get());
    });
    return customer;
}

// The machine is released before the customer is checked; otherwise a customer that vanished would
// leave it reserved. Without a customer nothing is paid or counted.
void GameCenter::PayForGame(ArcadeCustomerController* customer, ArcadeMachine* machine) {
    if (machine) machine->ToggleReserve(false);
    if (!customer) return;
    const bool vip = customer->IsVIP();
    const int amount = GamePrice(vip);
    EarningType flags = EarningType::Customer | EarningType::Automated;
    if (vip) flags |= EarningType::VIP;
    if (GameManager* gm = GameManager::Instance()) gm->EarnMoney(amount, flags, customer->transform().position() + Vec3::up(), kPayDelay);
    VenueTally::Get().AddArcadeGame(amount);
}

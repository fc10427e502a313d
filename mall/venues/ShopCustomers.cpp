// The venue's customers: the spawn loop, creation and disposal, the floor-switch spread, VIP day, the
// rush trail and the pay rule.
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "characters/npc/AIControllerBase.h"
#include "core/floors/PriceConfig.h"
#include "core/gamemanager/GameManager.h"
#include "core/gamemanager/GlobalConfig.h"
#include "mall/venues/Shop.h"
#include "mall/venues/VenueTally.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/World.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Random.h"

using namespace engine;

namespace {

constexpr float kDefaultSpawnInterval = 4.f;
constexpr float kVipDayStep = 0.2f;
// The buffer has one slot more than this, for the customer's own position ahead of up to 15
// corners. Corners past the fifteenth are ignored.
constexpr size_t kPathBufferSize = 15;
// The corners of a customer's path while the venue spreads its customers (one shared buffer).
std::array<Vec3, kPathBufferSize + 1> pathBuffer;

}  // namespace

// Only customers made here join the venue's list; a null from CreateCustomer, as the base returns,
// leaves it unchanged.
AIControllerBase* Shop::AddCustomer(bool isVip) {
    AIControllerBase* customer = CreateCustomer(isVip);
    if (!customer) return nullptr;
    _customers.emplace_back(customer);
    return customer;
}

void Shop::DisposeCustomer(AIControllerBase* customer) {
    if (!customer) return;
    // Also sweeps out references whose customer is already gone. The entry leaves the list before
    // the object is destroyed.
    std::erase_if(_customers, [customer](const Ref<AIControllerBase>& r) { return !r || r.get() == customer; });
    Destroy(&customer->gameObject());
}

Routine Shop::UncappedVipTimer(float minInterval, float maxInterval, float rapidChance) {
    while (true) {
        float wait = Random::Range(minInterval, maxInterval);
        const float draw = Random::valueBelowOne();
        // A rapid draw halves the wait: 20 seconds becomes 10.
        if (draw < rapidChance) wait *= 0.5f;
        if (wait > 0.f) co_await WaitForSeconds(wait);
        else co_await NextFrame();  // authored intervals of 0 still give one VIP a frame at most
        // A pause skips this VIP but not the timer, so a new full wait is drawn before the next
        // try.
        if (_customerCreationPaused) continue;
        while (!CreateCustomer(true)) co_await NextFrame();
    }
}

float Shop::CurrentSpawnInterval() const {
    float interval = _customerSpawnInterval;
    if (!std::isfinite(interval) || interval <= 0.f) {
        if (!std::exchange(_badIntervalWarned, true))
            Log::Warning(Format::Compose("[VENUES] {0}: spawn interval {1} is not positive, using {2}", _id, interval,
                                         kDefaultSpawnInterval));
        interval = kDefaultSpawnInterval;
    }
    GameManager* gm = GameManager::Instance();
    // Read before each wait, so a rush that starts or ends takes effect from the next wait, not
    // the one under way.
    if (!gm || !gm->IsCustomerRushActive()) return interval;
    float multiplier = gm->Config() ? gm->Config()->CustomerRushMultiplier() : 1.f;
    if (!std::isfinite(multiplier) || multiplier <= 0.f) {
        if (!std::exchange(_badRushMultiplierWarned, true))
            Log::Warning(Format::Compose("[VENUES] customer rush multiplier {0} is not positive, using 1", multiplier));
        multiplier = 1.f;
    }
    // Both values are finite and above 0 by now, so the division is sound: interval 4 with
    // multiplier 2 waits 2 seconds.
    return interval / multiplier;
}

void Shop::StartSpawnLoopUnlessRunning(float delay) {
    // One loop per venue, whichever of set-up and the tutorial starts it first.
    if (_customerSpawnRoutine.running()) return;
    _customerSpawnRoutine = StartRoutine(SpawnRoutine(delay));
}

Routine Shop::SpawnRoutine(float delay) {
    Log::Info(Format::Compose("[TUTORIAL] Adding {0} workers", WorkerCount()));
    co_await WaitForSeconds(delay);
    // Tops up to the entitled count, so workers hired earlier are not doubled. A failed hire ends
    // the loop, which would otherwise spin forever without yielding.
    if (_createJobs)
        while (WorkerNumber() < WorkerCount())
            if (!AddWorker()) break;
    while (true) {
        // The loop keeps ticking while paused and merely skips the spawn, so lifting the pause
        // needs no restart.
        if (!_customerCreationPaused) AddCustomer(false);
        co_await WaitForSeconds(CurrentSpawnInterval());
    }
}

void Shop::ToggleCustomerCreation(bool on) {
    Log::Info(Format::Compose("[TUTORIAL] toggling customer creation: {0}", on));
    _customerCreationPaused = !on;
    // Resuming rebuilds the mesh first, then starts the loop only if none runs. This path does not
    // look at the auto-start setting, so it can start a loop that set-up left off.
    if (on) StartRoutine(NavMeshRoutine(0.f, [this] { StartSpawnLoopUnlessRunning(0.f); }));
}

// The routine gets its own copy of the list, since customers may come and go during its waits;
// later arrivals are not included.
void Shop::SetAllCustomersVIP() { StartRoutine(VipDayRoutine(_customers)); }

Routine Shop::VipDayRoutine(std::vector<Ref<AIControllerBase>> customers) {
    for (const Ref<AIControllerBase>& r : customers) {
        // A customer gone meanwhile is left out; a VIP already is made one again like the rest.
        AIControllerBase* customer = r.get();
        if (!customer) continue;
        customer->SetVIP(false);
        co_await WaitForSeconds(kVipDayStep);
    }
}

void Shop::ToggleWalkingParticlesOnCustomers(bool on) {
    for (const Ref<AIControllerBase>& r : _customers)
        if (AIControllerBase* customer = r.get(); customer && customer->Character())
            customer->Character()->ToggleWalkingParticles(on);
}

void Shop::RandomizeShop(std::function<void()> finishCallback) {
    StartRoutine(RandomizeRoutine(std::move(finishCallback)));
}

Routine Shop::RandomizeRoutine(std::function<void()> finishCallback) {
    FillAllShelves(true);
    co_await WaitUntil([this] { return _navMeshReady; });
    // Between a fifth and the whole of the maximum, rounded down: a maximum of 10 with a draw of
    // 0.55 adds 5. The base maximum of 0 adds none.
    const int count = static_cast<int>(std::floor(Random::Range(0.2f, 1.f) * static_cast<float>(MaxCustomerCount())));
    for (int i = 0; i < count; ++i) AddCustomer(false);
    for (const Ref<AIControllerBase>& r : std::vector<Ref<AIControllerBase>>(_customers))
        if (AIControllerBase* customer = r.get()) SpreadAlongPath(*customer);
    co_await WaitForSeconds(1.f);
    if (finishCallback) finishCallback();
}

// Moves a customer part of the way along its path, so a venue shown afresh looks already busy.
// Without an agent or a path it stays put.
void Shop::SpreadAlongPath(AIControllerBase& customer) {
    AIMovementSystem* movement = customer.MovementSystem();
    NavMeshAgent* agent = movement ? movement->Agent() : nullptr;
    if (!agent || !agent->hasPath()) return;
    const std::vector<Vec3>& corners = agent->path().corners;
    size_t n = 0;
    pathBuffer[n++] = customer.transform().position();
    for (size_t i = 0; i < corners.size() && i < kPathBufferSize; ++i) pathBuffer[n++] = corners[i];
    float length = 0;
    for (size_t i = 1; i < n; ++i) {
        const Vec3 d = pathBuffer[i] - pathBuffer[i - 1];
        length += std::sqrt(d.x * d.x + d.z * d.z);
    }
    // Picks a distance to walk off, measured on the ground plane. With segments of 6 and 4 and a
    // draw of 0.8, 8 remains; the first segment leaves 2, and the customer lands halfway along the
    // second.
    float left = Random::Range(0.4f, 0.9f) * length;
    Vec3 point = pathBuffer[0];
    for (size_t i = 1; i < n; ++i) {
        const Vec3 d = pathBuffer[i] - pathBuffer[i - 1];
        const float segment = std::sqrt(d.x * d.x + d.z * d.z);
        if (segment >= left) {
            // A zero-length segment takes its end point, avoiding a division by zero.
            point = segment > 0 ? pathBuffer[i - 1] + d * (left / segment) : pathBuffer[i];
            break;
        }
        left -= segment;
        point = pathBuffer[i];
    }
    // Read before the warp, so the agent can be sent to the same goal from its new place.
    const Vec3 destination = agent->destination();
    movement->WarpTo(point);
    agent->SetDestination(destination);
}

// An override for the item wins, even at 0 or below; the venue-wide price counts only when above
// 0; otherwise the item's own price stands. Price 10, bonus 5 and multiplier 3 pay 45.
int Shop::CustomerPay(const ResourceConfig& kind, bool vip) const {
    int64_t price = kind.cashPrice;
    if (const ShopOverride* entry = GameManager::GetShopPriceOverride(this)) {
        if (const ResourceOverride* r = entry->GetResourceOverrideByName(kind.resourceName))
            price = r->OverridePrice();
        else if (entry->IndividualSellPriceOverride() > 0)
            price = entry->IndividualSellPriceOverride();
    }
    int64_t multiplier = 1;
    if (vip) {
        GameManager* gm = GameManager::Instance();
        multiplier = gm && gm->Config() ? gm->Config()->VIPCashMultiplier() : 1;
    }
    // Wide, and kept within what a wallet holds: a negative override never takes cash.
    const int64_t pay = (price + BonusMoney()) * multiplier;
    return static_cast<int>(std::clamp<int64_t>(pay, 0, std::numeric_limits<int>::max()));
}

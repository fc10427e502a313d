/*
 * Moves a shopper through a state machine that UpdateInternal, movement arrivals and routines
 * advance together. Idle takes the next kind on the list and heads for its shelf; ShelfWait then
 * watches the inventory until a unit lands or patience runs out, and goes back to Idle. With the
 * list used up, a shopper carrying goods joins a register queue and waits for the register's
 * CheckoutProcessed event, which pays and sends it out; one with nothing in hand goes straight
 * out. Inventory capacity controls pickup: it opens when a shelf is assigned and closes when the
 * visit ends.
 */
#include "characters/customers/MarketCustomerController.h"

#include <algorithm>
#include <span>

#include "core/gamemanager/GameManager.h"
#include "core/gamemanager/GlobalConfig.h"
#include "core/utils/ShuffleIList.h"
#include "items/DynamicInventory.h"
#include "items/ItemFlow.h"
#include "items/Prop.h"
#include "items/ResourceDispenser.h"
#include "items/Shelf.h"
#include "items/StackingConfig.h"
#include "mall/venues/VenueTally.h"
#include "mall/venues/market/CashRegister.h"
#include "mall/venues/market/Market.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Layers.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"
#include "services/contracts/IRemoteConfigManager.h"
#include "services/core/PelkCore.h"

using namespace engine;

namespace {

const bool marketCustomerControllerRegistered = RegisterComponent<MarketCustomerController, AIControllerBase>("MarketCustomerController", [](auto& t) {
    t.field("_indicator", &MarketCustomerController::_indicator);
    t.field("_raycastTransform", &MarketCustomerController::_raycastTransform);
});

using State = MarketCustomerController::CustomerState;

constexpr int kMaxRequirements = 3;
constexpr float kRayLength = 100.f;
constexpr float kTurnBlend = 0.2f;
// Added to the transfer and pickup times, so a unit handed over promptly can arrive before the
// wait icon appears.
constexpr float kIconExtraDelay = 0.1f;
constexpr float kPayHeight = 2.f;

Vec3 Flat(Vec3 v) { return Vec3{v.x, 0.f, v.z}; }

// The mask is looked up by layer name on the first call and reused from then on.
int NpcMask() {
    static const int mask = LayerMask::GetMask({"NPC"});
    return mask;
}

}  // namespace

// The cast result is kept after the first success. While the owner is not a Market the result is
// null and the cast is tried again on the next call, so callers check for null.
Market* MarketCustomerController::OwnerMarket() {
    if (!_market) _market.reset(dynamic_cast<Market*>(_owner.get()));
    return _market.get();
}

int MarketCustomerController::CarriedCount() const {
    InventoryBase* inventory = _inventory.get();
    return inventory ? inventory->Capacity() - inventory->AvailableSpace() : 0;
}

// The room is for this kind only: a shelf it is leaving may still be handing out its own kind.
void MarketCustomerController::OpenRoomFor(const ResourceConfigPtr& kind) {
    InventoryBase* inventory = _inventory.get();
    if (!inventory) return;
    const int carried = CarriedCount();
    const bool room = inventory->GetAmount(kind) == 0;
    // Two units carried and a new kind give a capacity of 3; if the kind is already among them the
    // capacity stays 2 and nothing more fits.
    inventory->SetCapacity(nullptr, carried + (room ? 1 : 0));
    if (auto* dynamic = dynamic_cast<DynamicInventory*>(inventory)) dynamic->WhitelistResources({kind});
}

// Capacity becomes exactly what is carried, so a dispenser the shopper passes between visits finds
// no free space.
void MarketCustomerController::CloseRoom() {
    if (InventoryBase* inventory = _inventory.get()) inventory->SetCapacity(nullptr, CarriedCount());
}

// Must run before StartInternal: the flag makes that method keep this list instead of clearing it
// and drawing one.
void MarketCustomerController::SetRequirements(std::vector<ResourceConfigPtr> kinds) {
    _requirements = std::move(kinds);
    _requirementCursor = 0;
    _presetRequirements = true;
}

void MarketCustomerController::StartInternal() {
    if (!_presetRequirements) _requirements.clear();
    if (Market* market = OwnerMarket(); market && !_presetRequirements) {
        std::vector<ResourceConfigPtr> kinds = market->AvailableResources();
        const int n = static_cast<int>(kinds.size());
        if (n > 0) {
            // The upper bound is exclusive, hence the + 1: with five kinds on sale this is
            // Range(1, 4), a list of 1 to 3 kinds; with two on sale it is 1 or 2.
            const int count = Random::Range(1, std::min(kMaxRequirements, n) + 1);
            ShuffleIList::Shuffle(kinds);
            _requirements.assign(kinds.begin(), kinds.begin() + count);
        }
    }
    _bought.clear();
    _bought.reserve(kMaxRequirements);
    _requirementCursor = 0;
    CloseRoom();
    if (ProgressIndicator* indicator = _indicator.get()) {
        indicator->ToggleRequirement(true);
        indicator->ToggleIndicator(false);
    }
    _waitingForResource = false;
    _checkedOut = false;
    if (GameManager::CustomerRushRunning() && _character) _character->ToggleWalkingParticles(true);
}

void MarketCustomerController::UpdateInternal() {
    switch (_state) {
        case State::Idle: GetNextItem(); break;
        case State::Supplying:
            // Pressed by others at the shelf it may never reach its exact point: standing in the zone will do.
            if (!_waitingRoutine.running() && InShelfZone()) _waitingRoutine = StartRoutine(ShelfWait());
            [[fallthrough]];
        case State::WaitingForSupply:
            // Walking and waiting shoppers share this timer, so one still on its way also adjusts
            // to others already standing in front of the shelf.
            _queueCheckTimer += Time::deltaTime();
            if (_queueCheckTimer > kQueueCheckInterval) {
                _queueCheckTimer = 0.f;
                RePlace();
            }
            break;
        case State::WaitingForCashRegisterQueue:
            // Its register went away under it: queue again elsewhere.
            if (!_queueRoutine.running() && !_targetCashRegister) _queueRoutine = StartRoutine(QueueRoutine());
            break;
        default: break;
    }
}

// Runs on each update while Idle. The cursor moves on whether or not a shelf was found, so a kind
// without a shelf is skipped and the next update tries the following one. A kind given up on at
// its shelf is not tried again.
void MarketCustomerController::GetNextItem() {
    if (_requirementCursor >= static_cast<int>(_requirements.size())) {
        if (CarriedCount() > 0 && !_checkedOut) {
            _queueRoutine = StartRoutine(QueueRoutine());
            return;
        }
        // Nothing in hand, or already paid: it leaves without a payment.
        _state = State::Leaving;
        if (CashRegister* reg = _targetCashRegister.get()) reg->RemoveFromQueue(this);
        WalkOut();
        return;
    }
    const ResourceConfigPtr& kind = _requirements[static_cast<size_t>(_requirementCursor)];
    Market* market = OwnerMarket();
    Shelf* shelf = market ? market->GetShelfForResource(kind) : nullptr;
    if (shelf) AssignShelf(shelf);
    else Log::Info(Format::Compose("Can't find shelf for {0}", kind ? kind->resourceName : std::string("none")));
    ++_requirementCursor;
}

// Called for a new kind, and again by ShelfWait to move to a stocked shelf of the same kind. In
// the second case that routine is still running, so arrival does not start another and the
// patience already spent still counts.
void MarketCustomerController::AssignShelf(Shelf* shelf) {
    if (!shelf) return;
    _targetShelf.reset(shelf);
    _state = State::Supplying;
    _targetRelocator.reset(shelf->Dispenser());
    OpenRoomFor(shelf->Resource());
    Collider* zone = shelf->InteractionZone();
    const Vec3 here = transform().position();
    const Vec3 point = zone ? zone->ClosestPoint(here) : shelf->transform().position();
    if (_movementSystem) _movementSystem->SetMovementLocation(point);
}

// A point inside the collider is its own closest point, so a near-zero gap means the shopper
// stands in the zone. Height is ignored; the squared limit of 1e-6 is a gap of 0.001 units.
bool MarketCustomerController::InShelfZone() const {
    Shelf* shelf = _targetShelf.get();
    Collider* zone = shelf ? shelf->InteractionZone() : nullptr;
    if (!zone) return false;
    const Vec3 here = transform().position();
    return (Flat(zone->ClosestPoint(here) - here)).sqrMagnitude() < 1e-6f;
}

// Finds a place in the informal line before the shelf. A ray towards the zone looks for the
// nearest shopper waiting for the same kind; the place is just short of that one, or the zone
// itself when nobody is in the way.
void MarketCustomerController::RePlace() {
    Shelf* shelf = _targetShelf.get();
    Collider* zone = shelf ? shelf->InteractionZone() : nullptr;
    if (!zone || !_movementSystem) return;
    const Vec3 here = transform().position();
    const Vec3 origin = _raycastTransform ? _raycastTransform->position() : here;
    const Vec3 p = zone->ClosestPoint(here);
    const Vec3 d = Flat(p - origin);
    // Too short to give a direction for the ray.
    if (d.sqrMagnitude() < 1e-12f) return;
    const Vec3 dir = d.normalized();
    const int hits = Physics::RaycastNonAlloc(origin, dir, std::span<RaycastHit>(_raycastBuffer), kRayLength, NpcMask());
    const RaycastHit* nearest = nullptr;
    const ResourceConfigPtr kind = shelf->Resource();
    // Hits come in no particular order, so the nearest is found by comparing distances. The
    // shopper's own collider can be among them and is passed over.
    for (int i = 0; i < hits; ++i) {
        const RaycastHit& hit = _raycastBuffer[static_cast<size_t>(i)];
        auto* other = hit.collider ? hit.collider->GetComponentInParent<MarketCustomerController>() : nullptr;
        if (!other || other == this || !other->_waitingForResource) continue;
        if (other->_state != State::WaitingForSupply && other->_state != State::Supplying) continue;
        Shelf* theirs = other->_targetShelf.get();
        if (!theirs || theirs->Resource() != kind) continue;
        if (!nearest || hit.distance < nearest->distance) nearest = &hit;
    }
    // If the nearest shopper is hit 3 units away, the place is 2.3 units along the ray, which
    // leaves kQueueGap between them.
    const Vec3 place = nearest ? nearest->point - dir * kQueueGap : p;
    // The speed serves as a distance here: a place at least one second's walk away at full speed
    // is left for a later check, and the current walk goes on.
    if (Vec3::Distance(place, here) >= _movementSystem->MaxSpeed()) return;
    if (AlreadyBound(*_movementSystem, here, place)) return;
    _movementSystem->SetMovementLocation(place);
}

void MarketCustomerController::OnArrivedTarget() {
    if (_state == State::WaitingForCashRegisterQueue) {
        if (CashRegister* reg = _targetCashRegister.get()) {
            const Vec3 facing = Flat(reg->GetDirectionForWorker(this));
            if (facing.sqrMagnitude() > 1e-12f) transform().setRotation(Quat::LookRotation(facing.normalized()));
        }
    } else if (_state == State::Supplying && !_waitingRoutine.running()) {
        _waitingRoutine = StartRoutine(ShelfWait());
    }
    // Copied first: the callback disposes of this shopper.
    std::function<void()> callback = _arriveCallback;
    if (callback) callback();
}

// Shared by success and giving up. Idle makes the next update call GetNextItem, whose cursor has
// already passed this kind.
void MarketCustomerController::EndShelfVisit() {
    CloseRoom();
    _targetRelocator.reset();
    _state = State::Idle;
}

// Polls once a frame until a unit of the shelf's kind is held, the limit passes or the shelf
// disappears. Without a config the limit is 0, so the loop is skipped and the visit ends at once.
Routine MarketCustomerController::ShelfWait() {
    _state = State::WaitingForSupply;
    GameManager* gm = GameManager::Instance();
    float limit = gm && gm->Config() ? gm->Config()->CustomerMaxWaitDuration() : 0.f;
    // A patience of 20 seconds becomes 10. This is decided once, so a rush that starts or ends
    // during the wait does not change it.
    if (GameManager::CustomerRushRunning()) limit *= 0.5f;
    Shelf* first = _targetShelf.get();
    ResourceDispenser* dispenser = first ? first->Dispenser() : nullptr;
    const float iconDelay = (dispenser ? dispenser->DefaultTransferDuration() : 0.f) + ItemFlow::Stacking().PickupDelay() + kIconExtraDelay;
    const bool showTimers = _showCustomerTimers();
    if (showTimers && _indicator) _indicator->ToggleReverseProgress(true);
    Quat turn = transform().rotation();
    if (first) {
        const Vec3 look = Flat(first->transform().position() - transform().position());
        if (look.sqrMagnitude() > 1e-12f) turn = Quat::LookRotation(look.normalized());
    }
    bool iconShown = false;
    float elapsed = 0.f;
    while (elapsed < limit) {
        Shelf* shelf = _targetShelf.get();
        if (!shelf) break;  // its shelf is gone: as good as waiting in vain
        const ResourceConfigPtr kind = shelf->Resource();
        // Each frame closes a fifth of the remaining angle: 90 degrees off becomes 72, then 57.6.
        transform().setRotation(Quat::Slerp(transform().rotation(), turn, kTurnBlend));
        InventoryBase* inventory = _inventory.get();
        // The inventory can count the unit before the visible stack has settled. Waiting for the
        // stack lets LastAddedItem be read once everything is in place; no patience is used
        // meanwhile, as elapsed stands still.
        if (inventory && inventory->GetAmount(kind) >= 1) {
            while (_stackVisualizer && !_stackVisualizer->AllItemsPlaced()) co_await NextFrame();
            Prop* last = _stackVisualizer ? _stackVisualizer->LastAddedItem() : nullptr;
            _bought.push_back(BoughtItem{kind, last && last->automated});
            if (_indicator) _indicator->ToggleIndicator(false);
            _waitingForResource = false;
            EndShelfVisit();
            co_return;
        }
        if (!iconShown && elapsed > iconDelay) {
            iconShown = true;
            if (_indicator) {
                if (kind) _indicator->SetIcon(kind->icon);
                _indicator->ToggleIndicator(true);
            }
            // RePlace of other shoppers reads this flag, so they start lining up behind this one
            // only after its icon delay.
            _waitingForResource = true;
        }
        // The bar runs from the icon's appearance, not from arrival: with a limit of 20 and an
        // icon delay of 2, an elapsed time of 11 gives 9 / 18, or half.
        if (iconShown && showTimers && _indicator && limit > iconDelay)
            _indicator->UpdateProgress((elapsed - iconDelay) / (limit - iconDelay), true, false);
        if (Market* market = OwnerMarket()) {
            Shelf* fuller = market->GetShelfForResource(kind);
            ResourceDispenser* theirs = fuller && fuller != shelf ? fuller->Dispenser() : nullptr;
            InventoryBase* stock = theirs ? theirs->Inventory() : nullptr;
            // The stock check keeps the shopper from trading one empty shelf for another.
            if (stock && stock->GetAmount(kind) >= 1) AssignShelf(fuller);
        }
        co_await NextFrame();
        elapsed += Time::deltaTime();
    }
    // Reached by a timeout or a lost shelf. Nothing was added to _bought, so this kind is not paid
    // for.
    if (pelk::PelkCore::RemoteConfigManager()->GetBool("UseAngryEmojis", false)) ShootAngryEmoji();
    if (_indicator) _indicator->ToggleIndicator(false);
    EndShelfVisit();
}

// Tries at once, then again after each delay until a register accepts the shopper. UpdateInternal
// starts it anew only when it has finished and the register reference has become null.
Routine MarketCustomerController::QueueRoutine() {
    _state = State::WaitingForCashRegisterQueue;
    while (!QueueForCheckout()) co_await WaitForSeconds(kRequeueDelay);
}

bool MarketCustomerController::QueueForCheckout() {
    Market* market = OwnerMarket();
    CashRegister* reg = market ? market->GetCashRegister() : nullptr;
    if (!reg || reg->IndexOf(this) >= 0 || reg->QueueLength() >= reg->_maxNumber) return false;
    // Subscribed before joining: joining inside the register's trigger may start the checkout at once.
    _targetCashRegister.reset(reg);
    Listen(reg->CheckoutProcessed, [this](CashRegister* r, MarketCustomerController* s) { OnCheckoutProcessed(r, s); });
    if (reg->AddQueue(this)) return true;
    // A refused join is undone completely: the next attempt may get another register, and a
    // leftover subscription would still react to this one.
    reg->CheckoutProcessed.Remove(this);
    _targetCashRegister.reset();
    return false;
}

// The event names the shopper it is about and other shoppers listen too, so a call for someone
// else is ignored.
void MarketCustomerController::OnCheckoutProcessed(CashRegister* reg, MarketCustomerController* shopper) {
    if (shopper != this) return;
    if (reg) reg->CheckoutProcessed.Remove(this);
    Market* market = OwnerMarket();
    int64_t total = 0;
    bool automated = false;
    // Charges for the units ShelfWait recorded. One automated unit is enough to flag the whole
    // payment as automated.
    for (const BoughtItem& item : _bought) {
        if (market && item.resourceConfig) total += market->CustomerPay(*item.resourceConfig, _vip);
        automated = automated || item.automated;
    }
    // The sum is kept in 64 bits and capped to fit an int: 3,000,000,000 would be paid as
    // 2,147,483,647.
    const int amount = static_cast<int>(std::min<int64_t>(total, std::numeric_limits<int>::max()));
    EarningType flags = EarningType::Customer;
    if (_vip) flags |= EarningType::VIP;
    if (automated) flags |= EarningType::Automated;
    if (GameManager* gm = GameManager::Instance()) gm->EarnMoney(amount, flags, transform().position() + Vec3{0, kPayHeight, 0}, 0.f);
    VenueTally::Get().AddCheckout(static_cast<int>(_bought.size()), amount);
    if (_stackVisualizer) _stackVisualizer->ClearItems(false, false);
    // Should the state return to Idle, GetNextItem sees this flag and walks out instead of
    // queueing again.
    _checkedOut = true;
    _state = State::Leaving;
    WalkOut();
}

// Replaces the arrival callback, which OnArrivedTarget runs at the exit. Both references are
// checked at that moment, so a venue destroyed during the walk makes the callback do nothing.
void MarketCustomerController::WalkOut() {
    Shop* venue = dynamic_cast<Shop*>(_owner.get());
    Ref<Shop> venueRef(venue);
    Ref<MarketCustomerController> self(this);
    _arriveCallback = [venueRef, self] {
        if (Shop* v = venueRef.get(); v && self) v->DisposeCustomer(self.get());
    };
    Transform* exit = venue ? venue->CustomerSpawnPoint() : nullptr;
    if (_movementSystem) _movementSystem->SetMovementTarget(exit ? exit : &transform());
}

// The subscription captures this shopper, so it has to go before the object does, or the register
// could call into a destroyed one. Its place in the queue is given up for the same reason.
void MarketCustomerController::OnDestroyInternal() {
    if (CashRegister* reg = _targetCashRegister.get()) {
        reg->CheckoutProcessed.Remove(this);
        reg->RemoveFromQueue(this);
    }
}

/*
 * Runs one checkout line. Setup binds the register to its shop and starts a loop that keeps
 * sending shoppers to their places; AddQueue appends a shopper, and standing in the trigger starts
 * that shopper's checkout routine. The routine waits until its shopper is at the head, times the
 * service, takes the shopper off the queue and raises CheckoutProcessed. Position in _queue is the
 * only record of whose turn it is, so removing anyone moves those behind up by one.
 */
#include "mall/venues/market/CashRegister.h"

#include <algorithm>

#include "characters/customers/MarketCustomerController.h"
#include "core/gamemanager/GameManager.h"
#include "items/ProgressIndicator.h"
#include "mall/venues/Shop.h"
#include "platform/anim/BezierPathComponent.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"

using namespace engine;

namespace {

const bool cashRegisterRegistered = RegisterComponent<CashRegister, Component>("CashRegister", [](auto& t) {
    t.field("_path", &CashRegister::_path);
    t.field("_maxNumber", &CashRegister::_maxNumber);
    t.field("_indicator", &CashRegister::_indicator);
    t.field("_queueIntervals", &CashRegister::_queueIntervals);
});

// A point this close to a trigger's closest point counts as inside it.
constexpr float kInsideTolerance = 1e-3f;

using Shopper = MarketCustomerController;

bool Waiting(const Shopper& s) { return s.State() == Shopper::CustomerState::WaitingForCashRegisterQueue; }

}  // namespace

// Drops references to shoppers that no longer exist. It is const, with _queue mutable, so that the
// read-only queries can prune first and never count or return a dead entry.
void CashRegister::Prune() const {
    std::erase_if(_queue, [](const Ref<Shopper>& r) { return !r; });
}

int CashRegister::QueueLength() const {
    Prune();
    return static_cast<int>(_queue.size());
}

Shopper* CashRegister::QueuedAt(int index) const {
    Prune();
    return index >= 0 && static_cast<size_t>(index) < _queue.size() ? _queue[static_cast<size_t>(index)].get() : nullptr;
}

// Returns -1 for a shopper not queued here. A null argument also gives -1, since pruning has left
// no null entries to match.
int CashRegister::IndexOf(const Shopper* shopper) const {
    Prune();
    for (size_t i = 0; i < _queue.size(); ++i)
        if (_queue[i].get() == shopper) return static_cast<int>(i);
    return -1;
}

// Finished checkouts may stay listed until the next StartCheckout, so a matching entry counts only
// while its routine runs.
bool CashRegister::CheckoutRunning(const Shopper* shopper) const {
    return std::any_of(_checkouts.begin(), _checkouts.end(),
                       [shopper](const Checkout& c) { return c.shopper == shopper && c.routine.running(); });
}

// Starts from an empty queue, so calling it on a register in use drops everyone waiting; their
// checkouts then end unpaid at the next check.
void CashRegister::Setup(Shop* owner) {
    _owner.reset(owner);
    _queue.clear();
    // A negative authored limit is raised to 0, because casting it to size_t would ask for an
    // enormous reservation.
    const int capacity = std::max(_maxNumber, 0);
    _queue.reserve(static_cast<size_t>(capacity));
    _checkouts.reserve(static_cast<size_t>(capacity) + 1);
    // Without this a second Setup would leave two update loops running.
    if (_periodic.running()) StopRoutine(_periodic);
    _periodic = StartRoutine(PeriodicUpdate());
}

Routine CashRegister::PeriodicUpdate() {
    Log::Info("Periodic update start");
    while (true) {
        co_await WaitForSeconds(kPeriodicUpdateInterval);
        UpdateQueue();
    }
}

bool CashRegister::AddQueue(Shopper* shopper) {
    // Refuses a null shopper, one already queued and one too many: with _maxNumber at 10, the
    // eleventh gets false.
    if (!shopper || IndexOf(shopper) >= 0 || QueueLength() >= _maxNumber) return false;
    _queue.emplace_back(shopper);
    UpdateQueue();
    // Joined while already standing in the trigger: no enter will come, so the checkout starts now.
    if (InsideTrigger(*shopper)) StartCheckout(*shopper);
    return true;
}

// Leaves the others where they stand; the caller runs UpdateQueue to close the gap, or the
// periodic pass does it.
bool CashRegister::RemoveFromQueue(Shopper* shopper) {
    const int index = IndexOf(shopper);
    if (index < 0) return false;
    _queue.erase(_queue.begin() + index);
    return true;
}

// Index 0 is the start of the path; with an interval of 1.5, index 2 stands at distance 3. Without
// a path every place is the register's own position.
Vec3 CashRegister::QueuePoint(int index) const {
    const float distance = static_cast<float>(index) * _queueIntervals;
    if (BezierPathComponent* path = _path.get()) return path->GetPointAtDistance(distance, EndOfPathInstruction::Stop);
    return transform().position();
}

void CashRegister::UpdateQueue() {
    Prune();
    for (size_t i = 0; i < _queue.size(); ++i) {
        Shopper* shopper = _queue[i].get();
        AIMovementSystem* movement = shopper->MovementSystem();
        if (!movement) continue;
        const Vec3 place = QueuePoint(static_cast<int>(i));
        // This runs at least every interval, so without the skip each pass would give every
        // shopper the same movement order again.
        if (AlreadyBound(*movement, shopper->transform().position(), place)) continue;
        movement->SetMovementLocation(place);
    }
}

Vec3 CashRegister::GetDirectionForWorker(const Shopper* shopper) const {
    const int index = IndexOf(shopper);
    if (index < 0) return Vec3{0, 0, -1};
    BezierPathComponent* path = _path.get();
    if (!path) return Vec3{0, 0, -1};
    return path->GetDirectionAtDistance(static_cast<float>(index) * _queueIntervals, EndOfPathInstruction::Stop) * -1.f;
}

bool CashRegister::InsideTrigger(const Shopper& shopper) const {
    const Vec3 p = shopper.transform().position();
    for (const auto& c : gameObject().components()) {
        auto* collider = dynamic_cast<Collider*>(c.get());
        if (!collider || !collider->isTrigger() || !collider->enabled()) continue;
        // Compares squared lengths, which saves a square root; the tolerance is squared to match.
        if ((collider->ClosestPoint(p) - p).sqrMagnitude() <= kInsideTolerance * kInsideTolerance) return true;
    }
    return false;
}

// Looks up the parents because the collider may sit on a child of the shopper. Someone who walks
// in before being in the waiting state is ignored here.
void CashRegister::OnTriggerEnter(Collider& other) {
    Shopper* shopper = other.GetComponentInParent<Shopper>();
    if (!shopper || !Waiting(*shopper)) return;
    StartCheckout(*shopper);
}

void CashRegister::StartCheckout(Shopper& shopper) {
    // A shopper queued elsewhere is not served here; one already being watched here is not watched twice.
    if (IndexOf(&shopper) < 0 || CheckoutRunning(&shopper)) return;
    // Clears out finished entries, so the list does not grow with every shopper served.
    std::erase_if(_checkouts, [](const Checkout& c) { return !c.routine.running(); });
    Checkout entry;
    entry.shopper = &shopper;
    _checkouts.push_back(entry);
    // Started after listing: a routine that ends at once leaves no running entry behind.
    RoutineHandle handle = StartRoutine(CheckoutRoutine(Ref<Shopper>(&shopper)));
    // Finds the entry again by shopper, so no reference into the vector has to survive the start
    // of the routine.
    for (Checkout& c : _checkouts)
        if (c.shopper == &shopper && !c.routine.running()) c.routine = handle;
}

// Polls once per frame until the shopper reaches the head, then times the service. The shopper
// stays in the queue throughout, so QueueLength counts the one being served.
Routine CashRegister::CheckoutRoutine(Ref<Shopper> shopper) {
    // Ends unpaid once the shopper is gone, no longer waiting, or off this queue.
    auto stillHere = [this, &shopper] { return shopper && Waiting(*shopper) && IndexOf(shopper.get()) >= 0; };
    while (stillHere() && IndexOf(shopper.get()) != 0) co_await NextFrame();
    // A shopper that stopped waiting is taken off the queue here, otherwise it would block
    // everyone behind it.
    if (!stillHere()) {
        if (shopper) RemoveFromQueue(shopper.get());
        UpdateQueue();
        co_return;
    }
    Shop* owner = _owner.get();
    // Without an owner or its config the duration is 0, the timing loop is skipped and the
    // checkout completes at once.
    float duration = owner && owner->Config() ? owner->Config()->CustomerConsumeDuration() : 0.f;
    GameManager* gm = GameManager::Instance();
    // Read once per checkout: a service of 6 s becomes 3 s, and a rush that starts or ends midway
    // changes nothing for this shopper.
    if (gm && gm->IsCustomerRushActive()) duration *= 0.5f;
    ProgressIndicator* indicator = _indicator.get();
    if (indicator) {
        indicator->ToggleIndicator(true);
        indicator->UpdateProgress(0.f, false, false);
    }
    float elapsed = 0.f;
    while (elapsed < duration) {
        if (!stillHere()) break;
        // The indicator is fetched again each frame, as it may have gone during the wait. The loop
        // condition keeps duration above 0, so the division is valid and progress stays below 1.
        if (ProgressIndicator* shown = _indicator.get()) shown->UpdateProgress(elapsed / duration, false, false);
        co_await NextFrame();
        elapsed += Time::deltaTime();
    }
    if (ProgressIndicator* shown = _indicator.get()) shown->ToggleIndicator(false);
    // Checked again because the shopper may have left during the last wait; nothing is raised in
    // that case.
    if (!stillHere()) {
        if (shopper) RemoveFromQueue(shopper.get());
        UpdateQueue();
        co_return;
    }
    Shopper* served = shopper.get();
    RemoveFromQueue(served);
    CheckoutProcessed.Invoke(this, served);
    UpdateQueue();
}

void CashRegister::OnDestroy() {
    _queue.clear();
    _checkouts.clear();
}

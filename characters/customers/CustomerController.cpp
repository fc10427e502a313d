/*
 * Drives a seated customer from its walk to a drop zone through waiting, paying and consuming to
 * leaving. AssignDropZone reserves the zone and listens for its satisfied event, and arrival sits
 * the customer down, which may start a patience timer. Two paths then lead to FinishConsuming: the
 * satisfied event pays and starts ConsumeRoutine, or WaitRoutine runs out. Each path shuts off the
 * other, so that a visit does not end both served and unserved. Owner callbacks run in between and
 * may destroy the customer, hence the checks on a reference to itself.
 */
#include "characters/customers/CustomerController.h"

#include "core/gamemanager/GameManager.h"
#include "core/gamemanager/GlobalConfig.h"
#include "items/InventoryBase.h"
#include "items/ProgressIndicator.h"
#include "items/ResourceDeposit.h"
#include "mall/venues/Shop.h"
#include "mall/venues/VenueTally.h"
#include "platform/anim/Animator.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"
#include "services/contracts/IRemoteConfigManager.h"
#include "services/core/PelkCore.h"

using namespace engine;

namespace {

const bool customerControllerRegistered = RegisterComponent<CustomerController, AIControllerBase>("CustomerController");

constexpr float kArriveDistance = 0.5f;
constexpr float kSitDrop = 0.3f;
constexpr float kPayDelay = 0.5f;

bool RemoteBool(const char* key) { return pelk::PelkCore::RemoteConfigManager()->GetBool(key, false); }

}  // namespace

Shop* CustomerController::OwnerShop() const { return dynamic_cast<Shop*>(_owner.get()); }

Animator* CustomerController::CharacterAnimator() const { return _character ? _character->Animator() : nullptr; }

void CustomerController::AssignDropZone(Shop* owner, DropZone* zone, std::function<void()> onArrive,
                                        std::function<void()> onFinish) {
    _owner.reset(owner);
    _arriveCallback = std::move(onArrive);
    _finishCallback = std::move(onFinish);
    _targetDropZone.reset(zone);
    _state = CustomerState::MovingToTable;
    if (!zone) return;
    Transform* seat = zone->PickNpcSlot();
    // A zone that offers no seat is walked to directly.
    if (_movementSystem) _movementSystem->SetMovementTarget(seat ? seat : &zone->transform());
    Listen(zone->RequirementsSatisfied,
           [this](DropZone* z, ResourceConfigPtr kind) { OnDropZoneRequirementsSatisfied(z, kind); });
    zone->ToggleReserve(true);
    if (Animator* animator = UsesGroundPose() ? CharacterAnimator() : nullptr)
        animator->SetFloat("OnGround", zone->OnGround() ? 1.f : 0.f);
}

void CustomerController::FaceSeat() {
    DropZone* zone = _targetDropZone.get();
    if (Transform* seat = zone ? zone->NpcSlot() : nullptr) transform().setRotation(seat->rotation());
}

void CustomerController::OnArrivedTarget() {
    if (_state == CustomerState::MovingToTable) {
        _state = CustomerState::OnTable;
        FaceSeat();
        // The zone learns its customer only on arrival; until then it is merely reserved.
        // FinishConsuming clears the entry again.
        if (DropZone* zone = _targetDropZone.get()) zone->ToggleCustomer(this);
        ToggleSitting(true);
    }
    // Copied first: the callback may hand this customer a new one (its way out).
    std::function<void()> callback = _arriveCallback;
    Ref<CustomerController> self(this);
    if (callback) callback();
    if (self) _state = CustomerState::OnTable;
}

void CustomerController::UpdateInternal() {
    // Seats a customer that has stopped near its zone while its state still says it is walking.
    // OnArrivedTarget changes the state first, so a customer seated there is not seated again
    // here.
    if (_state != CustomerState::MovingToTable || !_movementSystem || _movementSystem->Moving()) return;
    DropZone* zone = _targetDropZone.get();
    if (!zone) return;
    const Vec3 d = transform().position() - zone->transform().position();
    // Compares squares to avoid a root, and measures to the zone itself, not to the seat. Offsets
    // of 0.3 and 0.3 give 0.18, under the limit of 0.25, and count as arrived; 0.4 and 0.4 give
    // 0.32 and do not.
    if (d.sqrMagnitude() > kArriveDistance * kArriveDistance) return;
    _state = CustomerState::OnTable;
    FaceSeat();
    ToggleSitting(true);
}

void CustomerController::ToggleSitting(bool sit) {
    if (Animator* animator = CharacterAnimator()) PoseAvatar(*animator, sit);
    _sitting = sit;
    if (sit && RemoteBool("LeavingRestaurantCustomers")) {
        // An older timer is stopped first, so sitting down twice leaves one wait running, counted
        // from the latest call.
        StopWaiting();
        _waitRoutine = StartRoutine(WaitRoutine());
    }
}

void CustomerController::PoseAvatar(Animator& avatar, bool sit) {
    avatar.SetBool("Sit", sit);
    Transform* model = &avatar.transform();
    if (model == &transform()) return;  // a rig without its own model object has nothing to lower
    DropZone* zone = _targetDropZone.get();
    Transform* seat = zone ? zone->NpcSlot() : nullptr;
    if (sit && seat) {
        const Vec3 p = model->position();
        // Only the height comes from the seat: one at 1.0 puts the model at 0.7, while x and z
        // stay where the customer stands. Standing up clears the whole local offset.
        model->setPosition(Vec3{p.x, seat->position().y - kSitDrop, p.z});
    } else if (!sit) {
        model->setLocalPosition(Vec3{0, 0, 0});
    }
}

Routine CustomerController::WaitRoutine() {
    float elapsed = 0;
    const bool showTimers = _showCustomerTimers();
    DropZone* zone = _targetDropZone.get();
    ResourceDeposit* deposit = zone ? zone->Deposit() : nullptr;
    // Held as a reference and tested on each frame, because the indicator may be destroyed while
    // the customer waits.
    Ref<ProgressIndicator> indicator(deposit ? deposit->GetProgressIndicator() : nullptr);
    if (showTimers && indicator) {
        indicator->ToggleRequirement(false);
        indicator->ToggleReverseProgress(true);
    }
    GameManager* gm = GameManager::Instance();
    float limit = gm && gm->Config() ? gm->Config()->CustomerMaxWaitDuration() : 0.f;
    if (GameManager::CustomerRushRunning()) limit *= 0.5f;  // read once: a rush starting later leaves this wait as it is
    // A limit of 0 skips the loop, so the customer gives up at once and the division below never
    // meets a zero. With a limit of 40, an elapsed time of 10 shows as 0.25.
    while (elapsed < limit) {
        if (showTimers && indicator) indicator->UpdateProgress(elapsed / limit, true, false);
        co_await NextFrame();
        elapsed += Time::deltaTime();
    }
    // Must come before the finish: an order completed later would otherwise make a customer on its
    // way out pay.
    if (DropZone* z = _targetDropZone.get()) z->RequirementsSatisfied.Remove(this);
    FinishConsuming(false);
}

void CustomerController::StopWaiting() {
    if (_waitRoutine.running()) StopRoutine(_waitRoutine);
    _waitRoutine.reset();
}

int CustomerController::GetPayAmount(DropZone*, const ResourceConfigPtr& kind) {
    Shop* owner = OwnerShop();
    // A missing shop or resource kind makes the pay 0 instead of failing.
    return owner && kind ? owner->CustomerPay(*kind, _vip) : 0;
}

void CustomerController::OnDropZoneRequirementsSatisfied(DropZone* zone, const ResourceConfigPtr& kind) {
    // Unsubscribes before paying, so the same zone raising its event again cannot charge this
    // order twice.
    if (DropZone* assigned = _targetDropZone.get()) assigned->RequirementsSatisfied.Remove(this);
    _lastZone.reset(zone);
    _lastRes = kind;
    const int amount = GetPayAmount(zone, kind);
    ResourceDeposit* deposit = zone ? zone->Deposit() : nullptr;
    PayAt(deposit, amount);
    VenueTally::Get().AddServed(amount);
    if (Animator* animator = CharacterAnimator()) animator->SetTrigger("Consume");
    if (deposit) deposit->ToggleVipReserve(false);
    _consuming = true;
    _consumeRoutine = StartRoutine(ConsumeRoutine());
    // Without this the patience timer could run out during the meal and finish the visit as
    // unserved.
    StopWaiting();
}

Routine CustomerController::ConsumeRoutine() {
    Shop* owner = OwnerShop();
    const float duration = owner && owner->Config() ? owner->Config()->CustomerConsumeDuration() : 0.f;
    // The rush is read once, as consuming begins: a duration of 4 becomes 2 during a rush and
    // stays 2 if the rush ends meanwhile.
    co_await WaitForSeconds(duration * (GameManager::CustomerRushRunning() ? 0.5f : 1.f));
    FinishConsuming(true);
}

void CustomerController::FinishConsuming(bool satisfied) {
    ToggleSitting(false);
    Ref<CustomerController> self(this);
    // Copied because the callback may replace the stored one while it runs. Both this call and the
    // event below can destroy the customer, so self is tested after each before any member is
    // touched.
    std::function<void()> finish = _finishCallback;
    if (finish) finish();
    if (!self) return;
    FinishedConsuming.Invoke();
    if (!self) return;
    _state = CustomerState::Leaving;
    if (DropZone* zone = _targetDropZone.get()) zone->ToggleCustomer(nullptr);
    _consuming = false;
    _sitting = false;
    if (satisfied) ShootHappyEmojis();
    else if (RemoteBool("UseAngryEmojis")) ShootAngryEmoji();
}

void CustomerController::SetVIP(bool useIndicator) {
    // The base call may switch the avatar, so the animator is read on both sides of it. Equal
    // pointers mean the look did not change, and a standing customer has no pose to carry over.
    Animator* before = CharacterAnimator();
    AIControllerBase::SetVIP(useIndicator);
    Animator* after = CharacterAnimator();
    if (!_sitting || !before || !after || before == after) return;
    // The new look sits where the old one sat; the old one stands again, so that it is ready when a
    // later switch shows it.
    PoseAvatar(*before, false);
    PoseAvatar(*after, true);
}

void CustomerController::PayAt(ResourceDeposit* deposit, int amount) {
    EarningType flags = EarningType::Customer;
    if (_vip) flags |= EarningType::VIP;
    if (deposit && deposit->LastServedAutomated()) flags |= EarningType::Automated;
    Vec3 at = transform().position();
    if (deposit && deposit->Inventory()) at = deposit->Inventory()->transform().position();
    if (GameManager* gm = GameManager::Instance()) gm->EarnMoney(amount, flags, at + Vec3::up(), kPayDelay);
}

void CustomerController::OnDestroyInternal() { StopWaiting(); }

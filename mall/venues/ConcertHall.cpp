/*
 * Runs a venue whose seats stay taken after a customer leaves until they are cleaned, and whose
 * stage gains a tier with each extra-money upgrade. It builds on Restaurant, which creates
 * customers and calls the arrival and finish hooks; the finish hook here starts a wait on the
 * seat, and OnSeatCleaned frees it. An upgrade closes the popup first, then sends the camera to
 * the stage, and ShowTier turns the new tier on.
 */
#include "mall/venues/ConcertHall.h"

#include "characters/customers/TheaterCustomerController.h"
#include "core/gamemanager/GameManager.h"
#include "items/MultipleDropZone.h"
#include "mall/venues/VenueSeams.h"
#include "platform/anim/Animator.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"

using namespace engine;

namespace {

const bool concertHallRegistered = RegisterComponent<ConcertHall, Restaurant>("ConcertHall", [](auto& t) {
    t.field("stageTransform", &ConcertHall::stageTransform);
    t.field("bandUpgradeTiers", &ConcertHall::bandUpgradeTiers);
});

constexpr float kStageVisitDelay = 0.5f;
constexpr float kStageVisitHold = 1.5f;

bool VipDayActive() {
    GameManager* gm = GameManager::Instance();
    return gm && gm->IsVIPDayActive();
}

bool IsVipSeat(const MultipleDropZone& seat) { return seat.VipSeat() != nullptr; }

}  // namespace

void ConcertHall::SetupShop() {
    if (_setup) return;
    Restaurant::SetupShop();
    // Brings back the tiers of levels already owned: level 2 turns on tiers 0 and 1. A level
    // beyond the list shows all the tiers there are.
    const int level = GetUpgradeLevel(UpgradeType::ExtraMoneyPerCustomer);
    for (int i = 0; i < level && static_cast<size_t>(i) < bandUpgradeTiers.size(); ++i)
        if (GameObject* tier = bandUpgradeTiers[static_cast<size_t>(i)].get()) tier->SetActive(true);
}

// Takes the first free seat in list order. Normally VIPs and others get only their own kind of
// seat, but on a VIP day the kind is ignored.
DropZone* ConcertHall::PickDropZone(bool vip) {
    const bool anySeat = VipDayActive();
    for (const Ref<DropZone>& zone : _dropPoints) {
        auto* seat = dynamic_cast<MultipleDropZone*>(zone.get());
        if (!seat || seat->Dirty() || seat->Reserved() || HasOrder(seat)) continue;
        if (anySeat || IsVipSeat(*seat) == vip) return seat;
    }
    return nullptr;
}

// VIP seats are left out, so they never raise the number of ordinary customers.
int ConcertHall::MaxCustomerCount() {
    int n = 0;
    for (const Ref<DropZone>& zone : _dropPoints) {
        auto* seat = dynamic_cast<MultipleDropZone*>(zone.get());
        if (seat && !IsVipSeat(*seat) && !seat->Dirty() && !seat->Reserved() && !HasOrder(seat)) ++n;
    }
    return n;
}

void ConcertHall::CustomerArrivalCallback(DropZone*, const ResourceConfigPtr& kind, CustomerController* customer) {
    // The VIP badge stays on in the hall.
    Animator* animator = customer && customer->Character() ? customer->Character()->Animator() : nullptr;
    if (animator) animator->SetFloat("Product", kind && kind->consumeType == ConsumeType::Edible ? 1.f : 0.f);
}

// Does not call the Restaurant version, which would drop the order at once. The reservation is
// already lifted by now, so the order and the dirt are what keep PickDropZone away from the seat.
void ConcertHall::CustomerFinishCallback(DropZone* zone, const ResourceConfigPtr& kind, CustomerController* customer) {
    if (auto* theater = dynamic_cast<TheaterCustomerController*>(customer)) theater->UnequipAll();
    auto* seat = dynamic_cast<MultipleDropZone*>(zone);
    if (!seat) return;
    const bool edible = kind && kind->consumeType == ConsumeType::Edible;
    seat->ToggleTrash(true, edible ? 1 : 0);
    // The order stays, so the seat counts as taken until it is cleaned.
    Connection& wait = _cleaningWaits[seat];
    // Cuts a wait left from an earlier customer, so one cleaning calls OnSeatCleaned once.
    wait.Disconnect();
    wait = Listen(seat->CleaningComplete, [this](MultipleDropZone* cleaned) { OnSeatCleaned(cleaned); });
}

void ConcertHall::OnSeatCleaned(MultipleDropZone* seat) {
    if (auto it = _cleaningWaits.find(seat); it != _cleaningWaits.end()) {
        it->second.Disconnect();
        _cleaningWaits.erase(it);
    }
    // Only now can PickDropZone offer the seat again, provided it is neither dirty nor reserved.
    DropOrder(seat);
    // The last customer's satisfied row goes too, or the next order of that kind could never be met.
    seat->ResetRequirements(true);
}

void ConcertHall::UpgradeSuccessInternal(UpgradeConfig& upgradeConfig, int currentLevel) {
    if (upgradeConfig.Data().Type != UpgradeType::ExtraMoneyPerCustomer) return;
    GameObject* popupObject = GetUpgradePopup();
    auto* popup = popupObject ? popupObject->GetComponent<IShopUpgradePopup>() : nullptr;
    if (!popup) {
        VisitStage(currentLevel);  // no popup to close first
        return;
    }
    popup->hideClass();
    _closeConnection.Disconnect();  // a newer upgrade replaces a visit still waiting
    _closeConnection = Listen(popup->CloseAnimationFinished(), [this, currentLevel] {
        _closeConnection.Disconnect();
        VisitStage(currentLevel);
    });
}

void ConcertHall::VisitStage(int level) {
    Log::Info("Band Checkout");
    GameManager* gm = GameManager::Instance();
    Transform* stage = stageTransform.get();
    if (!gm || !stage) {
        // Without a camera or a stage to visit the tier still appears, just at once.
        ShowTier(level);
        return;
    }
    // The hall may be gone by the time the camera calls back, hence the tested reference.
    Ref<ConcertHall> self(this);
    gm->CameraCheckout(*stage, kStageVisitDelay, kStageVisitHold, 1.f, {}, [self, level] {
        if (ConcertHall* hall = self.get()) hall->ShowTier(level);
    });
}

void ConcertHall::ShowTier(int level) {
    // Level 3 turns on index 2 alone; lower tiers are left as they are.
    const int index = level - 1;
    if (index < 0 || static_cast<size_t>(index) >= bandUpgradeTiers.size()) return;
    if (GameObject* tier = bandUpgradeTiers[static_cast<size_t>(index)].get()) tier->SetActive(true);
}

/*
 * Asks the game manager for a pickup and follows it through its events until it is collected, or
 * until the boost it brings has finished. StartStep sends the first request, OnSpawned adopts the
 * item and subscribes to it, OnPlaced aims the arrows, and OnDespawned chooses between completing,
 * spawning again and waiting for the boost. UpdateStep repeats a request that got no answer. The
 * callbacks hold a Ref to the step instead of a raw pointer, so one that arrives after the step is
 * destroyed does nothing.
 */
#include "progression/tutorial/steps/CollectStep.h"

#include "core/gamemanager/GameManager.h"
#include "items/Collectible.h"
#include "items/MoneyBag.h"
#include "mall/venues/Shop.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

using namespace engine;

namespace {
const bool collectStepRegistered = RegisterComponent<CollectStep, TutorialStep>("CollectStep", [](auto& t) {
    t.field("collectibleType", &CollectStep::collectibleType);
    t.field("_shopPath", &CollectStep::_shopPath);
    t.field("_collectibleTarget", &CollectStep::_collectibleTarget);
    t.field("_useCollectibleTarget", &CollectStep::_useCollectibleTarget);
    t.field("_postZoomTarget", &CollectStep::_postZoomTarget);
    t.field("_usePostZoom", &CollectStep::_usePostZoom);
});

bool IsBoost(CollectibleType type) { return type == CollectibleType::CustomerRush || type == CollectibleType::VIPDay; }
}  // namespace

void CollectStep::StartStep() {
    // The venue is optional: if the path finds none, a warning is logged and the request still
    // goes out with a null shop.
    _shop.reset(_shopPath.empty() ? nullptr : FindShop(_shopPath));
    if (!_shopPath.empty() && !_shop) Log::Warning("[TUTORIAL] " + gameObject().name() + ": no venue " + _shopPath);
    _waitingForBoost = false;
    RequestSpawn();
}

void CollectStep::RequestSpawn() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // Restarting the clock here measures the retry interval from the latest request, whichever
    // path sent it.
    _sinceRequest = 0;
    ++_requests;
    Ref<CollectStep> self(this);
    if (collectibleType == CollectibleType::MoneyBag) {
        gm->SpawnMoneyBag(PlayerPosition(), _shop.get(), [self](MoneyBag* bag) {
            if (CollectStep* s = self.get()) s->OnSpawned(bag);
        }, true);
    } else {
        const Vec3 at = _useCollectibleTarget ? _collectibleTarget : PlayerPosition();
        gm->SpawnCollectible(collectibleType, at, _shop.get(), [self](Collectible* item) {
            if (CollectStep* s = self.get()) s->OnSpawned(item);
        }, _useCollectibleTarget);
    }
}

void CollectStep::OnSpawned(Collectible* item) {
    // Retries can leave more than one request open, so a late second answer is ignored and the
    // first item stays the tracked one.
    if (!item || _hasItem || _waitingForBoost || _completed) return;
    _collectible.reset(item);
    _hasItem = true;
    // The expiry belongs to one item; left set from an earlier one, it would make a collected
    // boost look timed out.
    _itemExpired = false;
    Ref<CollectStep> self(this);
    _placed = item->Placed.Add([self] {
        if (CollectStep* s = self.get()) s->OnPlaced();
    });
    _expired = item->Expired.Add([self](Collectible&) {
        if (CollectStep* s = self.get()) s->OnExpired();
    });
    _despawned = item->Despawned.Add([self] {
        if (CollectStep* s = self.get()) s->OnDespawned();
    });
}

void CollectStep::UpdateStep() {
    if (_waitingForBoost || _completed) return;
    // A pickup gone without a despawn (its floor unloaded) leaves nothing to collect: ask again.
    if (_hasItem && !_collectible) {
        Disconnect();
        _hasItem = false;
    }
    if (_hasItem) return;
    // A spawn request that was dropped (no spot, one already out) never calls back: ask again.
    _sinceRequest += Time::unscaledDeltaTime();
    // Unscaled time keeps the retry counting while the game's time scale is zero; at 60 frames a
    // second a new request goes out after about 60 updates.
    if (_sinceRequest >= RetryInterval) RequestSpawn();
}

void CollectStep::OnPlaced() {
    if (Collectible* item = _collectible.get()) {
        PointArrows(item->transform().position());
        ToggleArrows(true);
    }
}

// Only notes the timeout. OnDespawned acts on it, so the retry depends on Expired arriving before
// Despawned.
void CollectStep::OnExpired() { _itemExpired = true; }

void CollectStep::OnDespawned() {
    ToggleArrows(false);
    // The old item is let go before the branches below, because OnSpawned refuses a new one while
    // _hasItem is set.
    Disconnect();
    _hasItem = false;
    _collectible.reset();
    // A boost pickup that timed out was never collected: the boost will not come, so spawn another.
    if (IsBoost(collectibleType) && _itemExpired) {
        RequestSpawn();
        return;
    }
    GameManager* gm = GameManager::Instance();
    if (collectibleType == CollectibleType::MoneyBag || !gm || !IsBoost(collectibleType)) {
        // A money bag completes the step on its despawn, whether or not it expired.
        if (collectibleType == CollectibleType::MoneyBag) _completed = true;
        return;
    }
    // From here UpdateStep and OnSpawned return early, so no second pickup is requested while the
    // boost runs.
    _waitingForBoost = true;
    Ref<CollectStep> self(this);
    // IsBoost lets two types through, so what is not CustomerRush here is VIPDay.
    Event<>& finished = collectibleType == CollectibleType::CustomerRush ? gm->CustomerRushFinished : gm->VipDayFinished;
    _boostFinished = finished.Add([self] {
        if (CollectStep* s = self.get()) s->OnBoostFinished();
    });
}

void CollectStep::OnBoostFinished() {
    _boostFinished.Disconnect();
    _completed = true;
    if (collectibleType == CollectibleType::CustomerRush && _usePostZoom)
        if (GameManager* gm = GameManager::Instance()) gm->CameraCheckout(_postZoomTarget, 0, 2.5f);
}

void CollectStep::Reminder() {
    if (Collectible* item = _collectible.get())
        if (GameManager* gm = GameManager::Instance()) gm->CameraCheckout(item->transform().position(), 1, 1.f, 1.f);
}

void CollectStep::Disconnect() {
    _placed.Disconnect();
    _expired.Disconnect();
    _despawned.Disconnect();
}

void CollectStep::ResetStep() {
    TutorialStep::ResetStep();
    Disconnect();
    _boostFinished.Disconnect();
    _collectible.reset();
    // Were this left true, the next start's item would be turned away by OnSpawned.
    _hasItem = false;
    _waitingForBoost = false;
}

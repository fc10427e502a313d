/*
 * Turns a trigger on a world object into a queued rewarded prompt, and a granted answer into one
 * extra worker for the owning venue. TriggerPopup only queues; the prompt shows when its turn
 * comes, and its answer reaches OnPopupAnswer. Both callbacks may run after the object is gone, so
 * they hold a Ref and test it.
 */
#include "characters/workers/HireMeWorker.h"

#include "core/gamemanager/GameManager.h"
#include "core/wallet/IRewardedOffer.h"
#include "mall/venues/Shop.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"
#include "platform/ui/PersistentCall.h"

using namespace engine;

namespace {
const bool hireMeWorkerRegistered = RegisterComponent<HireMeWorker, Component>("HireMeWorker", [](auto& t) {
    t.field("owner", &HireMeWorker::owner);
});
// The offer's standing area opens the prompt.
const bool action = (UiActions::Register<HireMeWorker>("HireMeWorker", "TriggerPopup", &HireMeWorker::TriggerPopup), true);

// The game manager's hire-me prompt, or none.
IRewardedOffer* HireMeOffer() {
    GameManager* gm = GameManager::Instance();
    GameObject* popup = gm ? gm->HireMeWorkerPopup() : nullptr;
    return popup ? popup->GetComponent<IRewardedOffer>() : nullptr;
}
}  // namespace

void HireMeWorker::TriggerPopup() {
    GameManager* gm = GameManager::Instance();
    if (!HireMeOffer()) {
        Log::Warning("[WORKERS] no hire-me popup to open");
        return;
    }
    Ref<HireMeWorker> self(this);
    // In its turn among the mall's prompts; the offer is gone when this object went meanwhile.
    gm->MallPrompts().Enqueue([self](std::function<void()> closed) {
        IRewardedOffer* offer = HireMeOffer();
        if (!self || !offer) return closed();
        offer->ShowOffer(0, "HireMe", false, true, [self, closed](bool granted) {
            // The turn is handed back first, so the prompts waiting behind are freed even when
            // this object is gone.
            closed();
            if (self) self->OnPopupAnswer(granted);
        });
    });
}

void HireMeWorker::OnPopupAnswer(bool granted) {
    if (!granted) return;
    // Without an owner nobody is hired, yet the object goes all the same.
    if (Shop* venue = owner.get()) venue->HireExtraWorker();
    Destroy(&gameObject());
}

#include "mall/sites/ConstructionInterstitial.h"

#include <memory>

#include "core/gamemanager/GameManager.h"
#include "items/ItemFlow.h"
#include "mall/sites/ContructionSite.h"
#include "platform/runtime/Routine.h"

using namespace engine;

namespace {

RoutineHandle& Slot() {
    static RoutineHandle slot;
    return slot;
}

Routine DelayedInterstitialTrigger(Ref<ContructionSite> site) {
    auto revealed = std::make_shared<bool>(false);
    Connection once;
    if (ContructionSite* s = site.get())
        once = s->ConstructionAnimationCompleted.AddOnce([revealed](ContructionSite&, GameObject*) { *revealed = true; });
    // Checked once a frame (a plain loop: no capturing temporaries inside the co_await).
    while (!*revealed && site) co_await NextFrame();
    once.Disconnect();
    Slot().reset();
    if (!*revealed) co_return;
    if (IInterstitialPacing* pacing = ItemFlow::InterstitialPacing())
        pacing->showInterstitial(true, false, "AfterConstruction", {});
}

}  // namespace

bool ConstructionInterstitial::Pending() { return Slot().running(); }

bool ConstructionInterstitial::Start(ContructionSite& site) {
    if (Pending()) return false;
    GameManager* gm = GameManager::Instance();
    if (!gm) return false;
    Slot().reset();
    RoutineHandle h = gm->StartRoutine(DelayedInterstitialTrigger(Ref<ContructionSite>(&site)));
    // The routine may already have finished (the site was gone); keep only a live one.
    if (h.running()) Slot() = h;
    return true;
}

/*
 * Starts a routine that waits for the tutorial when one is shown, then hands the HUD its three
 * button actions, or ends quietly when there is no HUD.
 */
#include "mall/facilities/InfoDesk.h"

#include "core/gamemanager/GameManager.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"
#include "platform/ui/PersistentCall.h"

using namespace engine;

namespace {

const bool infoDeskRegistered = [] {
    RegisterComponent<InfoDesk, MallInfoDesk>("InfoDesk");
    UiActions::Register<InfoDesk>("InfoDesk", "OpenUpgradeUI", &InfoDesk::OpenUpgradeUI);
    return true;
}();

bool TutorialComplete() {
    GameManager* gm = GameManager::Instance();
    GameObject* controller = gm ? gm->TutorialController() : nullptr;
    auto* tutorial = controller ? controller->GetComponent<IManagedTutorial>() : nullptr;
    // A missing controller or component counts as complete; otherwise the wait below would never
    // end.
    return !tutorial || tutorial->TutorialComplete();
}

}  // namespace

void InfoDesk::OpenUpgradeUI() {
    if (GameManager* gm = GameManager::Instance()) gm->OpenPlayerUpgradeUI();
}

void InfoDesk::Start() { StartRoutine(CheckNotificationsHud()); }

Routine InfoDesk::CheckNotificationsHud() {
    Log::Info("Check notifications hud");
    if (GameManager::ShowTutorial()) co_await WaitUntil([] { return TutorialComplete(); });
    Log::Info("Checked");
    // Looked up after the wait, since the manager and its HUD may have changed in the meantime.
    GameManager* gm = GameManager::Instance();
    GameObject* hudObject = gm ? gm->NotificationHUD() : nullptr;
    auto* hud = hudObject ? hudObject->GetComponent<IManagedNotificationsHUD>() : nullptr;
    if (!hud) co_return;
    // The actions can run long after this routine has ended, so they capture nothing and fetch the
    // manager again at each click; a click without one does nothing.
    hud->ToggleAllInfoDeskRelated(
        true, ToggleDuration,
        HudAction([] { if (GameManager* m = GameManager::Instance()) m->OpenPlayerUpgradeUI(); }, gm),
        HudAction([] { if (GameManager* m = GameManager::Instance()) m->OnCustomerRushClick(); }, gm),
        HudAction([] { if (GameManager* m = GameManager::Instance()) m->OnVIPDayClick(); }, gm));
}

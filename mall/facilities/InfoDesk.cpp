#include "mall/facilities/InfoDesk.h"

#include "core/gamemanager/AdRequests.h"
#include "core/gamemanager/CurrentGame.h"
#include "core/gamemanager/GameManager.h"
#include "core/gamemanager/GlobalConfig.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"
#include "platform/ui/PersistentCall.h"
#include "services/contracts/IAnalyticsManager.h"
#include "services/core/PelkCore.h"

using namespace engine;

namespace {

const bool registered = [] {
    RegisterComponent<InfoDesk, MallInfoDesk>("InfoDesk");
    UiActions::Register<InfoDesk>("InfoDesk", "OpenUpgradeUI", &InfoDesk::OpenUpgradeUI);
    return true;
}();

// One paid boost: a ticket when there is one, else a rewarded advertisement.
struct Boost {
    int (*tickets)();
    void (*setTickets)(int);
    float (GlobalConfig::*duration)() const;
    void (GameManager::*activate)(float);
    const char* placement;
    const char* activatedEvent;
};

const Boost kRush{&CurrentGame::rushTicket, &CurrentGame::setRushTicket, &GlobalConfig::CustomerRushDuration,
                  &GameManager::ActivateCustomerRush, "rush_rewarded", "MainUI_CustomerRush_Activated"};
const Boost kVipDay{&CurrentGame::vipDayTicket, &CurrentGame::setVipDayTicket, &GlobalConfig::VipDayDuration,
                    &GameManager::ActivateVIPDay, "vip_rewarded", "MainUI_VIPDay_Activated"};

void Activate(const Boost& boost) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    const float duration = gm->Config() ? (gm->Config()->*boost.duration)() : 0.f;
    (gm->*boost.activate)(duration);
}

void Click(const Boost& boost) {
    if (const int tickets = boost.tickets(); tickets > 0) {
        boost.setTickets(tickets - 1);
        Activate(boost);
        return;
    }
    ad_requests::ShowRewarded(boost.placement, [&boost](bool success) {
        if (!success) return;
        Activate(boost);
        if (pelk::IAnalyticsManager* analytics = pelk::PelkCore::AnalyticsManager())
            analytics->LogEvent(pelk::PelkAnalyticsEvent(boost.activatedEvent));
    });
}

bool TutorialComplete() {
    GameManager* gm = GameManager::Instance();
    GameObject* controller = gm ? gm->TutorialController() : nullptr;
    auto* tutorial = controller ? controller->GetComponent<IManagedTutorial>() : nullptr;
    return !tutorial || tutorial->TutorialComplete();
}

}  // namespace

void InfoDesk::OnCustomerRushClick() { Click(kRush); }
void InfoDesk::OnVipDayClick() { Click(kVipDay); }

void InfoDesk::OpenUpgradeUI() {
    if (GameManager* gm = GameManager::Instance()) gm->OpenPlayerUpgradeUI();
}

void InfoDesk::Start() { StartRoutine(CheckNotificationsHud()); }

Routine InfoDesk::CheckNotificationsHud() {
    Log::Info("Check notifications hud");
    if (GameManager::ShowTutorial()) co_await WaitUntil([] { return TutorialComplete(); });
    Log::Info("Checked");
    GameManager* gm = GameManager::Instance();
    GameObject* hudObject = gm ? gm->NotificationHUD() : nullptr;
    auto* hud = hudObject ? hudObject->GetComponent<IManagedNotificationsHUD>() : nullptr;
    if (!hud) co_return;
    hud->ToggleAllInfoDeskRelated(
        true, ToggleDuration,
        HudAction([] { if (GameManager* m = GameManager::Instance()) m->OpenPlayerUpgradeUI(); }, gm),
        HudAction([] { InfoDesk::OnCustomerRushClick(); }, gm), HudAction([] { InfoDesk::OnVipDayClick(); }, gm));
}

#include "ui/hud/HUDController.h"

#include <string>

#include "core/floors/Mall.h"
#include "core/gamemanager/GameManager.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "ui/hud/MessageCanvas.h"

using namespace engine;

namespace {
const bool hUDControllerRegistered = RegisterComponent<HUDController, Component>("HUDController", [](auto& t) {
    t.field("_moneyUI", &HUDController::_moneyUI);
    t.field("_moneyText", &HUDController::_moneyText);
    t.field("_customerText", &HUDController::_customerText);
});
}  // namespace

void HUDController::Awake() {
    Ref<HUDController> self(this);
    World& w = world();
    w.SetSummaryValue("hud.cash", [self] { return self && self->_moneyText ? self->_moneyText->text : std::string(); });
    w.SetSummaryValue("hud.customers",
                      [self] { return self && self->_customerText ? self->_customerText->text : std::string(); });
    w.SetSummaryValue("hud.toasts", [] {
        MessageCanvas* toasts = MessageCanvas::instance();
        return toasts ? toasts->Messages() : std::string();
    });
    Follow();
    UpdateCashText();
}

// The wallet's events are followed from the first time a game manager is there, for as long as this
// component lives (the subscriptions are cut with it).
void HUDController::Follow() {
    GameManager* gm = GameManager::Instance();
    if (_following || !gm) return;
    _following = true;
    Listen(gm->OnNotEnoughMoney, [this] { ShakeCash(); });
    Listen(gm->OnCashChanged, [this](int cash, int) {
        if (Text* t = _moneyText.get()) t->text = std::to_string(cash);
    });
}

// The counter restarts with each activation: routines stop while the object is hidden.
void HUDController::OnEnable() {
    Follow();
    if (!_counter.running()) _counter = StartRoutine(CountCustomers());
}

void HUDController::UpdateCashText() {
    GameManager* gm = GameManager::Instance();
    if (Text* t = _moneyText.get(); t && gm) t->text = std::to_string(gm->Cash());
}

void HUDController::ShakeCash() {
    RectTransform* panel = _moneyUI.get();
    if (!panel) return;
    // A new shake replaces one still running, so the panel always ends where the last shake ends.
    Tweens::Kill(panel);
    for (int i = 0; i < 4; ++i) engine::DOAnchorPosX(*panel, kShakeXs[i], kShakeStep).SetDelay(kShakeStep * static_cast<float>(i));
}

Routine HUDController::CountCustomers() {
    while (true) {
        GameManager* gm = GameManager::Instance();
        // Floor 0's mall only, wherever the player is: while floor 0 is not loaded the count stays as it
        // last read.
        if (Mall* mall = gm ? gm->InitialMall() : nullptr)
            if (Text* t = _customerText.get()) t->text = std::to_string(mall->CustomerCount());
        co_await WaitForSeconds(kCustomerPeriod);
    }
}

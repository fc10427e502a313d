/*
 * Opens a run or leaves the visit. A start press is logged, raised on the framework's event and
 * then handed to the game's slot; a quit press ends the visit, or opens the quit offer when there
 * are winnings.
 */
#include "minigames/framework/StartPanel.h"

#include "minigames/framework/MinigamesManager.h"
#include "minigames/framework/QuitMiniGamesRewardedPanel.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"
#include "services/core/PelkCore.h"

using namespace engine;

StartPanel* StartPanel::create() { return MinigamePanel::create<StartPanel>(TemplatePath); }

StartPanel* StartPanel::show(int highScore, const std::string& gameText) {
    StartPanel* panel = create();
    if (panel) panel->showClass(highScore, gameText);
    return panel;
}

void StartPanel::Awake() {
    if (startButton) startButton->onClick.AddOwned(this, [this] { OnStartGameClicked(); });
    if (quitButton) quitButton->onClick.AddOwned(this, [this] { OnQuitGameClicked(); });
}

void StartPanel::showClass(int highScore, const std::string& text) {
    if (gameText) gameText->text = text;
    if (bestScoreText) bestScoreText->text = Format::ToText(highScore);
    open();
}

void StartPanel::OnStartGameClicked() {
    if (!TakePress()) return;
    Scene* active = world().scenes().GetActiveScene();
    pelk::PelkCore::AnalyticsManager()->LogEvent(
        pelk::PelkAnalyticsEvent("MiniGame_Played_" + (active ? active->name() : std::string())));
    if (startButton) startButton->interactable = false;
    Ref<StartPanel> self(this);
    // Raised first, so the manager has marked the visit as played before the game's action runs.
    StartButtonClicked_.Invoke();
    // The game's action may replace the slot (its start clears it, a restart puts a new one in).
    if (StartButtonClicked) {
        // The copy keeps the function alive while it runs, even if the action reassigns the slot.
        auto action = StartButtonClicked;
        action();
    }
    if (self) hideClass();
}

void StartPanel::OnQuitGameClicked() {
    if (!TakePress()) return;
    if (quitButton) quitButton->interactable = false;
    Ref<StartPanel> self(this);
    // Any winnings open the offer here, without the manager's configured threshold: with 1 coin
    // and a threshold of 50 this button shows the panel, while the manager's handler would end the
    // visit.
    if (MinigamesManager::MoneyEarned <= 0) MinigamesManager::Stop();
    else QuitMiniGamesRewardedPanel::show();
    if (self) hideClass();
}

namespace {
const bool startPanelRegistered = RegisterComponent<StartPanel, MinigamePanel>("StartPanel", [](auto& t) {
    t.field("bestScoreText", &StartPanel::bestScoreText);
    t.field("startButton", &StartPanel::startButton);
    t.field("quitButton", &StartPanel::quitButton);
});
}  // namespace

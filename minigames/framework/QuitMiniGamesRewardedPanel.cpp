/*
 * Offers the visit's winnings times the needle's multiplier in return for a rewarded ad. Opening
 * it records the winnings so far; the offer is then worked out from that amount, the needle and
 * whatever the game has paid since. Both buttons lead to MinigamesManager::Stop, and a watched ad
 * first replaces the manager's MoneyEarned with the multiplied amount.
 */
#include "minigames/framework/QuitMiniGamesRewardedPanel.h"

#include "core/gamemanager/AdRequests.h"
#include "minigames/framework/MinigameMoney.h"
#include "minigames/framework/MinigamesManager.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Serialize.h"

using namespace engine;

QuitMiniGamesRewardedPanel* QuitMiniGamesRewardedPanel::create() {
    return MinigamePanel::create<QuitMiniGamesRewardedPanel>(TemplatePath);
}

QuitMiniGamesRewardedPanel* QuitMiniGamesRewardedPanel::Open() {
    QuitMiniGamesRewardedPanel* open = _open.get();
    // A panel that is closing does not count, so a new one can open while the old one goes away.
    return open && !open->closing() ? open : nullptr;
}

QuitMiniGamesRewardedPanel* QuitMiniGamesRewardedPanel::show() {
    if (QuitMiniGamesRewardedPanel* open = Open()) return open;
    QuitMiniGamesRewardedPanel* panel = create();
    // Stored even when creation gave null, so Open then answers null too.
    _open.reset(panel);
    if (panel) panel->showClass();
    return panel;
}

void QuitMiniGamesRewardedPanel::Awake() {
    if (rewardedButton) rewardedButton->onClick.AddOwned(this, [this] { OnRewardedButtonClicked(); });
    if (Button* b = noThanksButton ? noThanksButton->GetComponent<Button>() : nullptr)
        b->onClick.AddOwned(this, [this] { OnNoThanksButtonClicked(); });
}

void QuitMiniGamesRewardedPanel::showClass() {
    if (gameText) gameText->text = MinigamesManager::gamePrettyName;
    // The multiplier applies to this amount only, so it must be set before the first offer is
    // computed below.
    _earnedMoney = MinigamesManager::MoneyEarned;
    if (earnedMoneyText) earnedMoneyText->text = Format::ToText(_earnedMoney);
    if (multiplier) multiplier->StartRotation();
    ShowOffer();
    open();
    StartRoutine(ShowNoThanksAfter(noThanksButton, NoThanksDelay));
}

void QuitMiniGamesRewardedPanel::Update() { ShowOffer(); }

// Refreshed each frame: the needle swings, and the game under the panel may pay more meanwhile.
void QuitMiniGamesRewardedPanel::ShowOffer() {
    if (rewardedEarnedMoneyText) rewardedEarnedMoneyText->text = Format::ToText(Offer());
}

int QuitMiniGamesRewardedPanel::Offer() const {
    // Without a needle the offer is the plain winnings.
    return WithMultiplier(_earnedMoney, multiplier ? multiplier->GetMultiplication() : 1.f);
}

int QuitMiniGamesRewardedPanel::WithMultiplier(int earnedAtOpening, double m) {
    // The game runs on under the panel: what it pays meanwhile (a time-out, a crash) is kept, unmultiplied.
    const int64_t meanwhile = static_cast<int64_t>(MinigamesManager::MoneyEarned) - earnedAtOpening;
    return MinigameMoney::Add(MinigameMoney::Multiply(earnedAtOpening, m), meanwhile);
}

void QuitMiniGamesRewardedPanel::OnRewardedButtonClicked() {
    // Both buttons ask for the press first, so whichever is refused does nothing.
    if (!TakePress()) return;
    if (rewardedButton) rewardedButton->interactable = false;
    // Stopped before the multiplier is read, so the needle rests in the zone that is paid.
    if (multiplier) multiplier->StopRotation();
    const float m = multiplier ? multiplier->GetMultiplication() : 1.f;
    Ref<QuitMiniGamesRewardedPanel> self(this);
    const int earned = _earnedMoney;
    // The multiplier and opening amount are copied because the panel may be gone when the ad ends.
    // MoneyEarned is read only then, so money paid during the ad counts. An unwatched ad leaves
    // the winnings as they are, and the visit ends either way.
    ad_requests::ShowRewarded(Placement, [self, m, earned](bool watched) {
        if (watched) MinigamesManager::MoneyEarned = WithMultiplier(earned, m);
        MinigamesManager::Stop();
        if (self) self->hideClass();
    });
}

void QuitMiniGamesRewardedPanel::OnNoThanksButtonClicked() {
    if (!TakePress()) return;
    MinigamesManager::Stop();
    hideClass();
}

namespace {
const bool quitMiniGamesRewardedPanelRegistered = RegisterComponent<QuitMiniGamesRewardedPanel, MinigamePanel>("QuitMiniGamesRewardedPanel", [](auto& t) {
    t.field("noThanksButton", &QuitMiniGamesRewardedPanel::noThanksButton);
    t.field("rewardedButton", &QuitMiniGamesRewardedPanel::rewardedButton);
    t.field("multiplier", &QuitMiniGamesRewardedPanel::multiplier);
    t.field("earnedMoneyText", &QuitMiniGamesRewardedPanel::earnedMoneyText);
    t.field("rewardedEarnedMoneyText", &QuitMiniGamesRewardedPanel::rewardedEarnedMoneyText);
});
}  // namespace

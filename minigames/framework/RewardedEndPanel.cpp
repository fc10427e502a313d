/*
 * Shows a continue offer and passes the player's answer to the game through two static slots. The
 * accept button runs a rewarded ad and reports whether it was watched; the other button calls its
 * slot directly. The panel then hides itself if it still exists. The slots are shared by all
 * instances and read when the answer arrives, so they must be filled by then.
 */
#include "minigames/framework/RewardedEndPanel.h"

#include "core/gamemanager/AdRequests.h"
#include "platform/runtime/Serialize.h"

using namespace engine;

RewardedEndPanel* RewardedEndPanel::create() { return MinigamePanel::create<RewardedEndPanel>(TemplatePath); }

RewardedEndPanel* RewardedEndPanel::show(const std::string& gameText, const std::string& rewardedText,
                                         const std::string& rewardedButtonText, const std::string& retryPlacementName) {
    // Each call creates a new panel; null comes back when creation fails.
    RewardedEndPanel* panel = create();
    if (panel) panel->showClass(gameText, rewardedText, rewardedButtonText, retryPlacementName);
    return panel;
}

void RewardedEndPanel::Awake() {
    if (rewardedButton) rewardedButton->onClick.AddOwned(this, [this] { OnRewardedButtonClicked(); });
    if (Button* b = noThanksButton ? noThanksButton->GetComponent<Button>() : nullptr)
        b->onClick.AddOwned(this, [this] { OnNoThanksButtonClicked(); });
}

void RewardedEndPanel::showClass(const std::string& text, const std::string& reason, const std::string& offer,
                                 const std::string& placement) {
    // Kept for the press, when the ad is requested under this placement.
    retryPlacementName = placement;
    if (gameText) gameText->text = text;
    if (rewardedText) rewardedText->text = reason;
    if (rewardedButtonText) rewardedButtonText->text = offer;
    open();
    StartRoutine(ShowNoThanksAfter(noThanksButton, NoThanksDelay));
}

void RewardedEndPanel::OnRewardedButtonClicked() {
    if (!TakePress()) return;
    // Disabled while the ad runs, as the panel stays open until the ad reports back.
    if (rewardedButton) rewardedButton->interactable = false;
    Ref<RewardedEndPanel> self(this);
    ad_requests::ShowRewarded(retryPlacementName, [self](bool watched) {
        // The game's handler guards its own lifetime; the panel may be gone with the game's scene.
        if (RewardedButtonClicked) {
            // Called through a copy: a handler that clears the slot would otherwise destroy the
            // function while it is running. It is called for an unwatched ad too, with false, so
            // the game can end the run.
            auto handler = RewardedButtonClicked;
            handler(watched);
        }
        if (self) self->hideClass();
    });
}

void RewardedEndPanel::OnNoThanksButtonClicked() {
    if (!TakePress()) return;
    // The handler may take the panel away with its scene, so the handle is checked before the
    // panel is touched again.
    Ref<RewardedEndPanel> self(this);
    if (NoThanksButtonClicked) {
        auto handler = NoThanksButtonClicked;
        handler();
    }
    if (self) hideClass();
}

namespace {
const bool rewardedEndPanelRegistered = RegisterComponent<RewardedEndPanel, MinigamePanel>("RewardedEndPanel", [](auto& t) {
    t.field("rewardedText", &RewardedEndPanel::rewardedText);
    t.field("rewardedButtonText", &RewardedEndPanel::rewardedButtonText);
    t.field("rewardedButton", &RewardedEndPanel::rewardedButton);
    t.field("noThanksButton", &RewardedEndPanel::noThanksButton);
    t.field("retryPlacementName", &RewardedEndPanel::retryPlacementName);
});
}  // namespace

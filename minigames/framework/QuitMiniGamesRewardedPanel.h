#pragma once
// The panel on the way out of a visit with winnings: the needle swings over multiplier zones, and a
// rewarded ad pays the winnings times the zone it stops in. Either button ends the visit. One is open
// at a time, and its canvas sorts above the start and end panels: a game that goes on under it (a
// ride that crashes, a clock that runs out) opens its panels beneath it, so no press meant for the
// quit panel lands on them.
#include "minigames/framework/MinigamePanel.h"
#include "minigames/framework/SuccessMultiplier.h"
#include "platform/ui/Button.h"

class QuitMiniGamesRewardedPanel : public MinigamePanel {
public:
    static constexpr const char* TemplatePath = "QuitMiniGamesRewardedPanelCanvas";
    static constexpr const char* Placement = "basketball_arcade_retry";
    static constexpr float NoThanksDelay = 1.f;

    engine::Ref<engine::GameObject> noThanksButton;
    engine::Ref<engine::Button> rewardedButton;
    engine::Ref<SuccessMultiplier> multiplier;
    engine::Ref<engine::Text> earnedMoneyText;
    engine::Ref<engine::Text> rewardedEarnedMoneyText;
    int _earnedMoney = 0;

    static QuitMiniGamesRewardedPanel* create();
    // Opens the panel, or answers the one already open.
    static QuitMiniGamesRewardedPanel* show();
    static QuitMiniGamesRewardedPanel* Open();
    void showClass();

    void OnRewardedButtonClicked();
    void OnNoThanksButtonClicked();

    // The winnings paid for multiplier m: m x the winnings at the opening, plus what the game went on
    // paying while the panel was open.
    static int WithMultiplier(int earnedAtOpening, double m);
    // What a claim pays now, at the needle's current zone: the offer the panel shows.
    int Offer() const;

    void Awake() override;
    void Update() override;

private:
    void ShowOffer();

    static inline engine::Ref<QuitMiniGamesRewardedPanel> _open;
};

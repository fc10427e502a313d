#pragma once
// The offer at the end of a run: a continue for a rewarded ad, or no thanks. The panel only invokes
// the two slots; the game that opens it fills them and its handlers clear them.
#include <functional>
#include <string>

#include "minigames/framework/MinigamePanel.h"
#include "platform/ui/Button.h"

class RewardedEndPanel : public MinigamePanel {
public:
    static constexpr const char* TemplatePath = "RewardedEndPanelCanvas";
    static constexpr float NoThanksDelay = 1.f;

    // Given whether the ad was watched.
    static inline std::function<void(bool)> RewardedButtonClicked;
    static inline std::function<void()> NoThanksButtonClicked;

    engine::Ref<engine::Text> rewardedText;
    engine::Ref<engine::Text> rewardedButtonText;
    engine::Ref<engine::Button> rewardedButton;
    // Inactive and transparent in the template; shown after a second.
    engine::Ref<engine::GameObject> noThanksButton;
    std::string retryPlacementName;

    static RewardedEndPanel* create();
    static RewardedEndPanel* show(const std::string& gameText, const std::string& rewardedText,
                                  const std::string& rewardedButtonText, const std::string& retryPlacementName);
    void showClass(const std::string& text, const std::string& reason, const std::string& offer,
                   const std::string& placement);

    void OnRewardedButtonClicked();
    void OnNoThanksButtonClicked();

    void Awake() override;
};

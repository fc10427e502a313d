#pragma once
// The rewarded prompt as the wallet asks for it: the component on a prompt object (the game manager's
// `_welcomeBackPopup`) that offers an amount for watching an advertisement and reports the answer.
#include <functional>
#include <string>

class IRewardedOffer {
public:
    virtual ~IRewardedOffer() = default;
    // Shows the prompt for `amount` with the rewarded placement, no collectible; `freeClaim` offers it without
    // an advertisement, `lockPlayer` freezes the player while it shows. `answer` gets true when granted.
    virtual void ShowOffer(int amount, const std::string& placement, bool freeClaim, bool lockPlayer,
                           std::function<void(bool)> answer) = 0;
};

#pragma once
// The rewarded prompt as the wallet asks for it: the component on a prompt object (the game manager's
// `_welcomeBackPopup`) that offers an amount for watching an advertisement and reports the answer.
#include <functional>
#include <optional>
#include <string>

#include "core/wallet/IPromptCollectible.h"
#include "platform/math/Vec.h"

class IRewardedOffer {
public:
    virtual ~IRewardedOffer() = default;
    // Shows the prompt for `amount` with the rewarded placement, no collectible; `freeClaim` offers it without
    // an advertisement, `lockPlayer` freezes the player while it shows. `answer` gets true when granted.
    virtual void ShowOffer(int amount, const std::string& placement, bool freeClaim, bool lockPlayer,
                           std::function<void(bool)> answer) = 0;
    // The full prompt (bonuses, pickups): `answer` gets 1 granted, -1 declined, 0 dismissed. The
    // collectible is read while the prompt opens and not kept.
    virtual void ShowPrompt(int /*amount*/, const std::string& /*placement*/, const IPromptCollectible* /*collectible*/,
                            bool /*freeClaim*/, std::function<void(int)> answer, bool /*lockPlayer*/,
                            std::optional<engine::Vec3> /*origin*/) {
        if (answer) answer(0);
    }
    // Open, or still sliding out with an answer not yet delivered.
    virtual bool IsShowing() const { return false; }
};

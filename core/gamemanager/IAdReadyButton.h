#pragma once
// A button that waits for an advertisement to be ready before it takes presses (the store's
// RewardVideoButton). Rows of the mall that buy by advertisement reach it through this.
class IAdReadyButton {
public:
    virtual ~IAdReadyButton() = default;
    // Waits for an interstitial instead of a rewarded video from now on.
    virtual void SwitchToInterstitials() = 0;
    // Asks again from the start: not ready until the ads service says so.
    virtual void restart() = 0;
    // False while it still waits for an advertisement.
    virtual bool AdReady() const = 0;
};

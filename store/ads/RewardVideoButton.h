#pragma once
// A claim button that stays non-interactable until an advertisement is ready: it asks the ads service
// at the end of the frame it is enabled, then once a second of real time until the answer is yes.
#include "core/gamemanager/IAdReadyButton.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"
#include "platform/ui/Button.h"

class RewardVideoButton : public engine::Component, public IAdReadyButton {
public:
    // Authored: wait for an interstitial rather than a rewarded video.
    bool UseInterstitial = false;
    engine::Ref<engine::Button> selfButton;  // the button on the same object

    // Stops the running poll and starts a new one (not while switched off: the button stays usable).
    void restart() override;
    // Switches the poll on or off; off leaves the button interactable.
    void ToggleRewarded(bool on);
    // restart() on every active one under the object named "Canvas".
    static void restartAll();

    bool polling() const { return _poll.running(); }
    void SwitchToInterstitials() override { UseInterstitial = true; }
    bool AdReady() const override { return !polling(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Poll();
    void SetInteractable(bool on);

    engine::RoutineHandle _poll;
};

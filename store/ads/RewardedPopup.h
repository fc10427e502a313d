#pragma once
// The reward prompt: it offers a reward for watching a rewarded video, or hands it out free, sliding in
// over the mall. While it is open the periodic interstitial trigger is stopped and interstitials are off.
//
// Each showing answers its callback exactly once: 1 granted, -1 declined (or the video failed), 0
// dismissed (walked away, or replaced by a new showing). Once closing has begun the buttons and the
// proximity watch are inert, and a new showing kills the old one's closing slide, so a stale slide never
// hides the new showing.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/wallet/IPromptCollectible.h"
#include "core/wallet/IRewardedOffer.h"
#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "store/ads/RewardVideoButton.h"
#include "store/ads/UIImageRenderer.h"

class RewardedPopup : public engine::Component, public IRewardedOffer {
public:
    static constexpr float ProximityDistance = 2.f;

    // Authored.
    engine::Ref<engine::Text> title;
    engine::Ref<engine::RectTransform> insideRect;  // the sliding panel
    engine::Ref<engine::GameObject> closeButton;
    engine::Ref<engine::GameObject> rewardedIcon;  // the ad icon on the claim button
    engine::Ref<engine::Text> rewardText;
    engine::Ref<engine::Text> noThanksText;
    engine::Ref<UIImageRenderer> imageRenderer;  // optional
    engine::Ref<RewardVideoButton> rewardedButton;
    bool _lockIfFreeClaim = false;

    void showClass(int rewardAmount, const std::string& placementName, const IPromptCollectible* collectibleOverride,
                   bool freeClaim, std::function<void(int)> callback, bool lockPlayer,
                   std::optional<engine::Vec3> collectibleOrigin);
    void hideClass();

    void OnRewardedButtonClick();
    void OnNoThanksButtonClick();
    void OnBGCloseButtonClick();

    // The welcome-back offer's view: granted is a result of 1.
    void ShowOffer(int amount, const std::string& placement, bool freeClaim, bool lockPlayer,
                   std::function<void(bool)> answer) override;
    void ShowPrompt(int amount, const std::string& placement, const IPromptCollectible* collectible, bool freeClaim,
                    std::function<void(int)> answer, bool lockPlayer, std::optional<engine::Vec3> origin) override {
        showClass(amount, placement, collectible, freeClaim, std::move(answer), lockPlayer, origin);
    }
    bool IsShowing() const override { return isOpen(); }

    bool isOpen() const { return _showing != 0; }
    bool isClosing() const { return _closing; }
    bool waitingForAd() const { return _awaitingAd; }
    int result() const { return _result; }
    const std::string& placement() const { return _rewardedPlacementName; }
    engine::Vec2 restingPosition() const { return _initialAnchoredPosition; }

    void OnEnable() override;
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine HeartBeat();
    engine::Routine NoThanksReveal();
    engine::Routine ProximityWatch(engine::Vec3 origin);
    // Ends the open showing now, without its slide: the lock is released and the callback hears `code`.
    void AbandonShowing(int code);
    void FinishClosing();
    void LockPlayer(bool locked);
    void PlayClaimSound();
    void StopShowingRoutines();

    std::string _rewardedPlacementName;
    std::function<void(int)> _callback;
    int _result = 0;
    bool _freeClaim = false;
    bool _lockPlayer = false;
    engine::Vec2 _initialAnchoredPosition{};
    std::optional<engine::Vec3> _collectibleOrigin;
    bool _locked = false;  // closing does nothing while set; nothing sets it
    engine::RoutineHandle heartBeatTextRoutine;
    engine::RoutineHandle _noThanksRoutine;
    engine::RoutineHandle _proximityRoutine;
    engine::Tween _slideTween;
    engine::Tween _fadeTween;
    uint64_t _showing = 0;  // id of the open showing, 0 when closed
    uint64_t _nextShowing = 1;
    bool _closing = false;
    bool _awaitingAd = false;
};

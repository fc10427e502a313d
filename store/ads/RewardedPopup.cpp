/*
 * Carries one showing at a time from showClass, through a slide in and the player's choice, to a
 * slide out and the callback. The buttons, the ad's answer and the proximity watch store a result
 * and call hideClass, and FinishClosing then hides the object, frees the player and delivers that
 * result. AbandonShowing is the short way out, taken on replacement and destruction. Each showing
 * gets a fresh id in _showing, and late ad answers and slide completions compare it with the id
 * they captured before they act.
 */
#include "store/ads/RewardedPopup.h"

#include <utility>

#include "core/audio/PelkAudioSource.h"
#include "core/gamemanager/GameManager.h"
#include "core/gamemanager/WindowAds.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/PersistentCall.h"
#include "services/core/PelkCore.h"
#include "store/ads/MyAdManager.h"

using namespace engine;

namespace {
const bool rewardedPopupRegistered = [] {
    RegisterComponent<RewardedPopup, Component>("RewardedPopup", [](auto& t) {
        t.field("title", &RewardedPopup::title);
        t.field("insideRect", &RewardedPopup::insideRect);
        t.field("closeButton", &RewardedPopup::closeButton);
        t.field("rewardedIcon", &RewardedPopup::rewardedIcon);
        t.field("rewardText", &RewardedPopup::rewardText);
        t.field("noThanksText", &RewardedPopup::noThanksText);
        t.field("imageRenderer", &RewardedPopup::imageRenderer);
        t.field("rewardedButton", &RewardedPopup::rewardedButton);
        t.field("_lockIfFreeClaim", &RewardedPopup::_lockIfFreeClaim);
    });
    UiActions::Register<RewardedPopup>("RewardedPopup", "OnRewardedButtonClick", &RewardedPopup::OnRewardedButtonClick);
    UiActions::Register<RewardedPopup>("RewardedPopup", "OnNoThanksButtonClick", &RewardedPopup::OnNoThanksButtonClick);
    UiActions::Register<RewardedPopup>("RewardedPopup", "OnBGCloseButtonClick", &RewardedPopup::OnBGCloseButtonClick);
    return true;
}();

constexpr float kSlideFrom = 500.f;
constexpr float kSlideInSeconds = 0.4f;
// An absolute anchored y, unlike kSlideFrom, which is a distance below the resting position.
constexpr float kHiddenY = -1500.f;
constexpr float kSlideOutSeconds = 0.5f;

// The getter and setter hold a Ref, so a step that runs after the panel is destroyed reads zero
// and writes nothing.
Tween SlidePanel(RectTransform* rect, Vec2 to, float duration, Object* link) {
    Ref<RectTransform> r(rect);
    return Tweens::To(
               rect, [r] { return r ? r->anchoredPosition() : Vec2{}; },
               [r](Vec2 v) {
                   if (r) r->setAnchoredPosition(v);
               },
               to, duration)
        .SetUpdate(true)
        .SetLink(link);
}
}  // namespace

// The resting position is read again on each enable. FinishClosing therefore puts the panel back
// after its slide; otherwise the next showing would take the off-screen spot as its resting place.
void RewardedPopup::OnEnable() {
    if (insideRect) _initialAnchoredPosition = insideRect->anchoredPosition();
}

void RewardedPopup::Awake() {
    // "ui.prompt": the reward prompts showing now, by object name (scripts wait for one to press it).
    world().SetSummaryValue("ui.prompt", [] {
        // Captures no popup, so it cannot outlast one; two open prompts A and B give their names
        // joined by a comma, and none gives an empty string.
        std::string names;
        for (RewardedPopup* p : World::Get().FindObjectsOfType<RewardedPopup>(true))
            if (p->isOpen()) names += (names.empty() ? "" : ",") + p->gameObject().name();
        return names;
    });
}

void RewardedPopup::OnDestroy() {
    if (_showing == 0) return;
    // A world being torn down has nobody left to answer (its callers go with it).
    if (world().quitting()) {
        _callback = nullptr;
        return;
    }
    // Whoever opened it still hears once, and the player is not left frozen by a prompt that is gone.
    AbandonShowing(0);
}

void RewardedPopup::LockPlayer(bool locked) {
    GameManager* gm = GameManager::Instance();
    GameObject* player = gm ? gm->Player() : nullptr;
    if (auto* link = player ? player->GetComponent<IManagedPlayer>() : nullptr) link->ToggleMovement(!locked, this, false);
}

void RewardedPopup::PlayClaimSound() {
    GameManager* gm = GameManager::Instance();
    if (PelkAudioSource* fx = gm ? gm->PelkAudioSourceFx() : nullptr) fx->playOneShot(gm->UIPurchaseSound);
}

// The heartbeat's scale tweens have no handle here, so they are killed through the text's
// transform; stopping the routine alone would leave its delayed beats to play. The slide is left
// to the callers.
void RewardedPopup::StopShowingRoutines() {
    StopRoutine(heartBeatTextRoutine);
    StopRoutine(_noThanksRoutine);
    StopRoutine(_proximityRoutine);
    _fadeTween.Kill();
    if (rewardText) Tweens::Kill(&rewardText->transform());
}

void RewardedPopup::AbandonShowing(int code) {
    StopShowingRoutines();
    _slideTween.Kill();
    if (_lockPlayer) LockPlayer(false);
    if (insideRect) insideRect->setAnchoredPosition(_initialAnchoredPosition);
    // The field is emptied and the state cleared before the call, because the callback may open a
    // new showing, and a later reset would wipe that showing's id and flags.
    std::function<void(int)> callback = std::exchange(_callback, nullptr);
    _showing = 0;
    _closing = false;
    _awaitingAd = false;
    if (callback) callback(code);
}

void RewardedPopup::showClass(int rewardAmount, const std::string& placementName,
                              const IPromptCollectible* collectibleOverride, bool freeClaim,
                              std::function<void(int)> callback, bool lockPlayer,
                              std::optional<Vec3> collectibleOrigin) {
    // The earlier caller learns it was replaced; one already closing keeps the answer it was given.
    if (_showing != 0) AbandonShowing(_closing ? _result : 0);

    _rewardedPlacementName = placementName;
    // Ids start at 1 and only grow, so 0 can mean closed and an older showing's id does not match
    // a newer one.
    _showing = _nextShowing++;
    _result = 0;
    _closing = false;
    _awaitingAd = false;

    WindowAds::Suspend();
    Log::Info(Format::Compose("[REWARDED] Free claim: {0}", freeClaim));
    if (collectibleOverride && title) title->text = collectibleOverride->CollectibleTitle();

    _lockPlayer = lockPlayer;
    _collectibleOrigin = collectibleOrigin;
    _freeClaim = freeClaim;
    // Activating a closed prompt runs OnEnable, which reads the resting position, so this must
    // come before the panel is moved down for its slide.
    gameObject().SetActive(true);
    if (lockPlayer) LockPlayer(true);

    std::optional<int> bagIndex = collectibleOverride ? collectibleOverride->MoneyBagIndex() : std::nullopt;
    if (imageRenderer && collectibleOverride)
        imageRenderer->StartRendering(bagIndex ? *bagIndex : collectibleOverride->CollectibleImageIndex());

    if (rewardText) {
        heartBeatTextRoutine = StartRoutine(HeartBeat());
        // An amount of 50 reads "领取 50" when free and "50" when it costs an ad. A collectible that
        // is not a money bag reads "领取" without an amount.
        if (!collectibleOverride || bagIndex)
            rewardText->text = freeClaim ? Format::Compose("领取 {0}", rewardAmount) : Format::Compose("{0}", rewardAmount);
        else
            rewardText->text = "领取";
    }
    if (rewardedIcon) rewardedIcon->SetActive(!freeClaim);
    _callback = std::move(callback);

    if (RectTransform* rect = insideRect.get()) {
        // With a resting y of 0 the panel starts at -500 and rises to 0 in 0.4 seconds, passing it
        // slightly on the way because of OutBack.
        rect->setAnchoredPosition(_initialAnchoredPosition - Vec2(0, kSlideFrom));
        _slideTween = SlidePanel(rect, _initialAnchoredPosition, kSlideInSeconds, this).SetEase(Ease::OutBack);
    }
    if (noThanksText) noThanksText->gameObject().SetActive(false);
    // A free claim needs no ad, so the button's poll is switched off and it can be pressed at
    // once. An ad offer waits for readiness and shows its no-thanks text after a delay.
    if (freeClaim) {
        if (rewardedButton) rewardedButton->ToggleRewarded(false);
    } else {
        if (closeButton) closeButton->SetActive(false);
        if (rewardedButton) rewardedButton->ToggleRewarded(true);
        _noThanksRoutine = StartRoutine(NoThanksReveal());
    }
    if (!lockPlayer && collectibleOrigin) _proximityRoutine = StartRoutine(ProximityWatch(*collectibleOrigin));
}

void RewardedPopup::ShowOffer(int amount, const std::string& placement, bool freeClaim, bool lockPlayer,
                              std::function<void(bool)> answer) {
    // Declined (-1) and dismissed (0) both reach the caller as false; only 1 gives true.
    showClass(amount, placement, nullptr, freeClaim,
              [answer = std::move(answer)](int code) {
                  if (answer) answer(code > 0);
              },
              lockPlayer, std::nullopt);
}

// Callers store _result first, since this only starts the closing; with nothing stored the answer
// is the 0 set by showClass.
void RewardedPopup::hideClass() {
    if (_locked) return;
    if (_showing == 0 || _closing) return;
    _closing = true;
    StopShowingRoutines();
    RectTransform* rect = insideRect.get();
    // Without a panel there is no slide whose completion could finish the closing, so it is
    // finished here.
    if (!rect) {
        FinishClosing();
        return;
    }
    // The slide in may still be running, and two tweens would both write the panel's position.
    _slideTween.Kill();
    const uint64_t showing = _showing;
    Ref<RewardedPopup> self(this);
    _slideTween = SlidePanel(rect, Vec2(rect->anchoredPosition().x, kHiddenY), kSlideOutSeconds, this)
                      .SetEase(Ease::OutCubic)
                      .OnComplete([self, showing] {
                          if (self && self->_showing == showing) self->FinishClosing();
                      });
}

void RewardedPopup::FinishClosing() {
    gameObject().SetActive(false);
    if (_lockPlayer) LockPlayer(false);
    if (insideRect) insideRect->setAnchoredPosition(_initialAnchoredPosition);
    std::function<void(int)> callback = std::exchange(_callback, nullptr);
    _showing = 0;
    _closing = false;
    // The callback may destroy this popup, so a Ref is taken before it and checked before any
    // member is read again.
    Ref<RewardedPopup> self(this);
    if (callback) callback(_result);
    // The answer may have opened the next prompt, which keeps the trigger stopped and interstitials off.
    if (!self || self->_showing != 0) return;
    WindowAds::Resume();
}

void RewardedPopup::OnRewardedButtonClick() {
    if (_showing == 0 || _closing || _awaitingAd) return;
    if (_freeClaim) {
        _result = 1;
        PlayClaimSound();
        hideClass();
        return;
    }
    // Set before the request because showRewarded can answer at once, as it does with false while
    // another rewarded ad is on screen. Setting it afterwards would overwrite the false stored by
    // that answer.
    _awaitingAd = true;
    const uint64_t showing = _showing;
    Ref<RewardedPopup> self(this);
    MyAdManager::showRewarded(_rewardedPlacementName, [self, showing](bool earned) {
        RewardedPopup* popup = self.get();
        if (!popup || popup->_showing != showing) return;
        popup->_awaitingAd = false;
        popup->_result = earned ? 1 : -1;
        popup->PlayClaimSound();
        popup->hideClass();
    });
}

void RewardedPopup::OnNoThanksButtonClick() {
    if (_showing == 0 || _closing || _awaitingAd) return;
    _result = -1;
    hideClass();
}

void RewardedPopup::OnBGCloseButtonClick() {
    if (_showing == 0 || _closing || _awaitingAd) return;
    // With this option authored, a tap on the background does not dismiss a free claim.
    if (_lockIfFreeClaim && _freeClaim) return;
    _result = -1;
    hideClass();
}

Routine RewardedPopup::HeartBeat() {
    struct Beat {
        float delay;
        float scale;
    };
    // All four tweens are queued together and spaced by delay: up until 0.1, down until 0.2, up
    // until 0.3, down until 0.4 seconds. The text then rests until the next round at 1 second, so
    // rounds do not overlap.
    static constexpr Beat beats[] = {{0.f, 1.05f}, {0.1f, 1.f}, {0.2f, 1.05f}, {0.3f, 1.f}};
    while (true) {
        if (Text* text = rewardText.get())
            for (const Beat& b : beats) DOScale(text->transform(), b.scale, 0.1f).SetDelay(b.delay);
        co_await WaitForSeconds(1.f);
    }
}

Routine RewardedPopup::NoThanksReveal() {
    co_await WaitForSecondsRealtime(1.f);
    Text* text = noThanksText.get();
    if (!text) co_return;
    text->gameObject().SetActive(true);
    // The fade outlives this routine, so its setter holds a Ref and not the raw pointer.
    Ref<Text> t(text);
    auto setAlpha = [t](float a) {
        if (t) t->color.a = a;
    };
    setAlpha(0.f);
    _fadeTween = DOVirtual::Float(0.f, 1.f, 0.5f, setAlpha).SetUpdate(true).SetLink(this);
}

Routine RewardedPopup::ProximityWatch(Vec3 origin) {
    while (true) {
        GameManager* gm = GameManager::Instance();
        GameObject* player = gm ? gm->Player() : nullptr;
        if (player) {
            const Vec3 p = player->transform().position();
            // Height is ignored and squares are compared, which needs no root: 2 units along x
            // alone gives 4 and closes the prompt, while 1 along both axes gives 2 and keeps it
            // open.
            const float dx = p.x - origin.x, dz = p.z - origin.z;
            // An ad asked for from this prompt decides it; walking off meanwhile does not.
            if (dx * dx + dz * dz >= ProximityDistance * ProximityDistance && !_awaitingAd) {
                _result = 0;
                hideClass();
                co_return;
            }
        }
        co_await NextFrame();
    }
}

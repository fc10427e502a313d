/*
 * Runs a visit to the wheel as a state machine, from the player entering the zone to the screen
 * closing. Prepare opens the close-up; the spin button starts TurnWheel, which spins a physics
 * body, maps its rest angle to a segment and then waits for closeClicked. A claim sets that flag
 * and isClaimed, at once when free or when the ad answers, and TurnWheel then grants the prize.
 * The close button instead stops that routine, so an unclaimed prize is lost. Activate switches
 * between the mall view and the close-up.
 */
#include "minigames/wheel/LuckWheel.h"

#include <cmath>

#include "characters/player/PlayerController.h"
#include "characters/player/PlayerMovementSystem.h"
#include "core/audio/PelkAudioSource.h"
#include "core/gamemanager/GameManager.h"
#include "core/gamemanager/GlobalConfig.h"
#include "core/gamemanager/AdRequests.h"
#include "mall/upgrades/UpgradeArea.h"
#include "minigames/framework/MinigamesManager.h"
#include "platform/camera/Camera.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"
#include "store/ads/RewardVideoButton.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/UiTweens.h"

using namespace engine;

namespace {
using Reward = LuckWheel::LuckWheelReward;
using RewardType = LuckWheel::LuckWheelRewardType;

const bool luckWheelRegistered = [] {
    RegisterEnum<RewardType>({{"MONEY", RewardType::MONEY}, {"SALE_DAY", RewardType::SALE_DAY}, {"VIP_RUSH", RewardType::VIP_RUSH}});
    RegisterRecord<Reward>("LuckWheelReward", [](auto& t) {
        t.field("type", &Reward::type);
        t.field("amount", &Reward::amount);
        t.field("moneyText", &Reward::moneyText);
    });
    RegisterComponent<LuckWheel, Component>("LuckWheel", [](auto& t) {
        t.field("rewards", &LuckWheel::rewards);
        t.field("wheelRigid", &LuckWheel::wheelRigid);
        t.field("wheelVisual", &LuckWheel::wheelVisual);
        t.field("body", &LuckWheel::body);
        t.field("visuals", &LuckWheel::visuals);
        t.field("entryZone", &LuckWheel::entryZone);
        t.field("canvasObject", &LuckWheel::canvasObject);
        t.field("luckWheelCam", &LuckWheel::luckWheelCam);
        t.field("spinArea", &LuckWheel::spinArea);
        t.field("claimArea", &LuckWheel::claimArea);
        t.field("bgrRect", &LuckWheel::bgrRect);
        t.field("rwdButton", &LuckWheel::rwdButton);
        t.field("adIcon", &LuckWheel::adIcon);
        t.field("standPoint", &LuckWheel::standPoint);
        t.field("spinButton", &LuckWheel::spinButton);
        t.field("claimButton", &LuckWheel::claimButton);
        t.field("closeButton", &LuckWheel::closeButton);
        t.field("resultCloseButton", &LuckWheel::resultCloseButton);
        t.field("prizeText", &LuckWheel::prizeText);
    });
    return true;
}();

void SetActive(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->SetActive(on);
}

// Half to even whatever the floating-point rounding mode.
double RoundHalfEven(double x) {
    const double f = std::floor(x);
    const double d = x - f;
    if (d > 0.5) return f + 1;
    if (d < 0.5) return f;
    // Only an exact half reaches this line: 2.5 gives 2 and 3.5 gives 4.
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

// Null while the manager, the player object or its controller does not exist, so callers must test
// the result.
PlayerController* Player() {
    GameManager* gm = GameManager::Instance();
    GameObject* p = gm ? gm->Player() : nullptr;
    return p ? p->GetComponent<PlayerController>() : nullptr;
}
}  // namespace

// ---- the prizes ----

const char* LuckWheel::TypeName(RewardType type) {
    switch (type) {
        case RewardType::MONEY: return "MONEY";
        case RewardType::SALE_DAY: return "SALE_DAY";
        case RewardType::VIP_RUSH: return "VIP_RUSH";
    }
    return "MONEY";
}

void Reward::Init() const {
    if (Text* t = moneyText.get()) t->text = Format::ToText(amount);
}

void Reward::Claim() const {
    GameManager* gm = GameManager::Instance();
    switch (type) {
        case RewardType::MONEY: {
            Log::Info(Format::Compose("{0} {1}", TypeName(type), amount));
            if (!gm) return;
            PlayerController* player = Player();
            // Without a player the money is placed at (0, 2, 0).
            const Vec3 at = (player ? player->transform().position() : Vec3{}) + Vec3{0, 2, 0};
            gm->EarnMoney(amount, EarningType::Bonus, at, 0.5f);
            return;
        }
        case RewardType::SALE_DAY:
            Log::Info(TypeName(type));
            // A missing config gives a duration of 0 rather than blocking the call; the VIP branch
            // does the same.
            if (gm) gm->ActivateCustomerRush(gm->Config() ? gm->Config()->CustomerRushDuration() : 0.f);
            return;
        case RewardType::VIP_RUSH:
            Log::Info(TypeName(type));
            if (gm) gm->ActivateVIPDay(gm->Config() ? gm->Config()->VipDayDuration() : 0.f);
            return;
    }
}

// Segments count against the rest angle, each centred on its step. With n = 8 a step is 45
// degrees: 90 rounds to step 2 and gives 8 - 2 = 6, while 350 rounds to step 8 and gives 0, the
// same segment as 10 degrees.
int LuckWheel::SegmentIndex(float zDegrees, int n) {
    if (n <= 0) return -1;
    const double r = RoundHalfEven(static_cast<double>(zDegrees) / (360.0 / n));
    const long i = (static_cast<long>(n) - static_cast<long>(r)) % n;
    // The remainder keeps the dividend's sign in C++: with n = 8, 450 degrees gives step 10 and
    // then -2, which the addition turns into 6.
    return static_cast<int>(i < 0 ? i + n : i);
}

// The plain form kept for wheel.lastPrize; PrizeCaption makes the text shown on the screen.
std::string LuckWheel::PrizeName(const Reward& reward) {
    if (reward.type == RewardType::MONEY) return Format::Compose("{0} {1}", TypeName(reward.type), reward.amount);
    return TypeName(reward.type);
}

std::string LuckWheel::PrizeCaption(const Reward& reward) {
    // The boosts by the names their HUD banners carry.
    switch (reward.type) {
        case RewardType::MONEY: return "¥" + Format::ToText(reward.amount);
        case RewardType::SALE_DAY: return "潮流";
        case RewardType::VIP_RUSH: return "VIP";
    }
    return PrizeName(reward);
}

// True until onClaimClick writes the key on the first free claim; only the key's presence counts,
// not its value.
bool LuckWheel::FreeClaim() { return !PlayerPrefs::HasKey(FreeClaimKey); }

const char* LuckWheel::StateName(State s) {
    switch (s) {
        case State::Closed: return "Closed";
        case State::Open: return "Open";
        case State::Spinning: return "Spinning";
        case State::Result: return "Result";
        case State::Claiming: return "Claiming";
        case State::Closing: return "Closing";
    }
    return "Closed";
}

// ---- lifecycle ----

void LuckWheel::Awake() {
    Activate(false);
    if (Rigidbody* rb = wheelRigid.get()) {
        // Spins start at 50 to 99, so a lower cap would cut them.
        rb->setMaxAngularVelocity(100);
        // It turns on its axle only.
        rb->setConstraints(RigidbodyConstraints::FreezePosition | RigidbodyConstraints::FreezeRotationX |
                           RigidbodyConstraints::FreezeRotationY);
    }
    for (const Reward& r : rewards) r.Init();
    if (spinButton) spinButton->onClick.AddOwned(this, [this] { onTurnClick(); });
    if (claimButton) claimButton->onClick.AddOwned(this, [this] { onClaimClick(); });
    // Both claim buttons share one handler, which asks FreeClaim whether an ad is needed.
    if (Button* ad = rwdButton ? rwdButton->GetComponent<Button>() : nullptr) ad->onClick.AddOwned(this, [this] { onClaimClick(); });
    if (closeButton) closeButton->onClick.AddOwned(this, [this] { OnCloseClick(); });
    if (resultCloseButton) resultCloseButton->onClick.AddOwned(this, [this] { OnCloseClick(); });
    if (UpgradeArea* zone = entryZone.get()) zone->UpgradeUITriggered.AddOwned(this, [this] { OnPlayerEntered(); });
    RegisterSummary();
}

void LuckWheel::OnDestroy() {
    if (CanvasSystem* canvases = world().findSystem<CanvasSystem>()) canvases->ReleaseWorldLabels(this);
    // Overlays come back only if this wheel hid them, and not while the world is shutting down.
    if (_hidOverlays && !world().quitting()) MinigamesManager::ShowMallOverlays(true);
    _hidOverlays = false;
    // The player must not stay frozen by a wheel whose floor went away.
    if (_blocksPlayer)
        if (PlayerController* p = Player()) p->ToggleMovement(true, this, false);
    _blocksPlayer = false;
}

void LuckWheel::RegisterSummary() {
    World& w = world();
    // The callbacks may outlive the wheel; the Ref lets them answer Closed, an empty prize and 0
    // once it is gone.
    Ref<LuckWheel> self(this);
    w.SetSummaryValue("wheel.state", [self] { return std::string(self ? StateName(self->_state) : "Closed"); });
    w.SetSummaryValue("wheel.lastPrize", [self] { return self ? self->_lastPrize : std::string(); });
    w.SetSummaryValue("wheel.claims", [self] { return Format::ToText(self ? self->_claims : 0); });
}

void LuckWheel::PlaySound(const char* clip) {
    GameManager* gm = GameManager::Instance();
    if (PelkAudioSource* fx = gm ? gm->PelkAudioSourceFx() : nullptr) fx->playOneShot(clip);
}

void LuckWheel::Activate(bool state) {
    SetActive(luckWheelCam, state);
    SetActive(canvasObject, state);
    SetActive(body, state);
    SetActive(visuals, !state);
    GameManager* gm = GameManager::Instance();
    if (Camera* overlay = gm ? gm->OverlayCamera() : nullptr) overlay->gameObject().SetActive(!state);
    // The close-up shows the wheel alone: the mall's labels (sites, idle boxes) would float over it,
    // turned away from this camera; the wheel's own segment labels stay.
    if (state) world().system<CanvasSystem>().HoldWorldLabels(this, &gameObject());
    else if (CanvasSystem* canvases = world().findSystem<CanvasSystem>()) canvases->ReleaseWorldLabels(this);
    // Only overlays this wheel hid come back: a wheel made while they are hidden for a visit leaves them.
    if (state != _hidOverlays) {
        MinigamesManager::ShowMallOverlays(!state);
        _hidOverlays = state;
    }

    // The wheel lifts only its own block, and only one it holds: a player frozen by someone else, or
    // not there yet when the wheel is made, is left as it is.
    PlayerController* player = Player();
    if (state && player) {
        player->ToggleMovement(false, this, false);
        _blocksPlayer = true;
        if (PlayerMovementSystem* move = player->Movement(); move && standPoint) {
            const Vec3 stand = standPoint->transform().position();
            // The player is turned from the stand point towards the wheel; without a wheelVisual
            // the direction falls back to -z.
            const Vec3 look = wheelVisual ? wheelVisual->transform().position() - stand : Vec3{0, 0, -1};
            move->AutomatedMove(stand, look, 5);
        }
    } else if (!state) {
        if (_blocksPlayer && player) player->ToggleMovement(true, this, false);
        _blocksPlayer = false;
        if (UpgradeArea* zone = entryZone.get()) zone->Activate();
    }

    // Worked out again on each switch, since a free claim in the last visit changes which of the
    // two claim buttons shows.
    const bool adNeeded = !FreeClaim();
    if (rwdButton) rwdButton->gameObject().SetActive(adNeeded);
    if (claimButton) claimButton->gameObject().SetActive(!adNeeded);
    SetActive(adIcon, adNeeded);
    if (wheelVisual && body) wheelVisual->transform().setLocalRotation(body->transform().localRotation());
}

// ---- the screen ----

Tween LuckWheel::Slide(float from, float to, Ease ease) {
    // Only one slide may drive the panel; the old one would go on moving it after the position is
    // reset below.
    _slide.Kill();
    RectTransform* r = bgrRect.get();
    if (!r) return {};
    r->setAnchoredPosition({r->anchoredPosition().x, from});
    _slide = engine::DOAnchorPosY(*r, to, SlideDuration).SetEase(ease).SetLink(this);
    return _slide;
}

void LuckWheel::OnPlayerEntered() {
    if (isPrepared) return;
    Prepare();
}

void LuckWheel::Prepare() {
    Activate(true);
    isPrepared = true;
    isClaimed = false;
    closeClicked = false;
    // A new number makes an ad answer still due from an earlier visit stale.
    ++_visit;
    _state = State::Open;
    SetActive(spinArea, true);
    SetActive(claimArea, false);
    Slide(HiddenY, 0, Ease::OutBack);
}

void LuckWheel::onTurnClick() {
    if (_state != State::Open || turnWheelRoutine.running()) return;
    if (rewards.empty()) {
        Log::Error("[WHEEL] The wheel has no segments: nothing to spin for");
        return;
    }
    turnWheelRoutine = StartRoutine(TurnWheel());
}

bool LuckWheel::SpinSettled() const {
    Rigidbody* rb = wheelRigid.get();
    // A missing or inactive body would not come to rest by itself, so it counts as settled;
    // otherwise TurnWheel could wait for ever.
    return !rb || !rb->gameObject().activeInHierarchy() || rb->IsSleeping();
}

Routine LuckWheel::TurnWheel() {
    _state = State::Spinning;
    PlaySound("WheelOfFortuneSpinSound");
    RectTransform* panel = bgrRect.get();
    // Starts from the panel's present height, so pressing spin during the opening slide does not
    // make it jump.
    Slide(panel ? panel->anchoredPosition().y : 0, HiddenY, Ease::OutBack);
    const float w = static_cast<float>(Random::Range(50, 100));
    if (Rigidbody* rb = wheelRigid.get()) {
        rb->WakeUp();
        // The rotation turns the wheel's own z axis into a world direction, so a tilted wheel
        // still spins about its axle. The speed is a whole number from 50 to 99.
        rb->setAngularVelocity(rb->transform().rotation() * Vec3{0, 0, w});
    }
    co_await NextFrame();
    while (!SpinSettled()) co_await NextFrame();

    float z = wheelRigid ? wheelRigid->transform().localEulerAngles().z : 0.f;
    // Brings a negative angle into the positive turn: -90 becomes 270.
    if (z < 0) z += 360;
    const int index = SegmentIndex(z, static_cast<int>(rewards.size()));
    Log::Info(Format::Compose("[WHEEL] Rest angle {0}, segment {1}", z, index));
    const bool won = index >= 0 && index < static_cast<int>(rewards.size());
    if (won) {
        const Reward& prize = rewards[static_cast<size_t>(index)];
        _lastPrize = PrizeName(prize);
        if (prizeText) prizeText->text = PrizeCaption(prize);
    }

    _state = State::Result;
    SetActive(spinArea, false);
    SetActive(claimArea, true);
    Slide(HiddenY, 0, Ease::OutBack);
    // Only the claim paths raise closeClicked and so end the wait below; the close button stops
    // this routine instead.
    isClaimed = false;
    while (!closeClicked) co_await NextFrame();

    _state = State::Closing;
    // An ad answered with false also gets here, with isClaimed false, and pays nothing.
    if (isClaimed && won) Grant(rewards[static_cast<size_t>(index)]);
    // The close-up camera goes off before the panel slides out; the rest of the mall view returns
    // only after the slide.
    SetActive(luckWheelCam, false);
    Tween out = Slide(0, HiddenY, Ease::InBack);
    auto slideDone = WaitForTween(out);
    co_await slideDone;
    Activate(false);
    isPrepared = false;
    _state = State::Closed;
}

void LuckWheel::Grant(const Reward& reward) {
    reward.Claim();
    ++_claims;
}

void LuckWheel::onClaimClick() {
    if (_state != State::Result || closeClicked) return;
    if (FreeClaim()) {
        PlaySound("UIPurchaseSound");
        isClaimed = true;
        closeClicked = true;
        // Spends the free claim at the press; TurnWheel does the granting when it next sees
        // closeClicked.
        PlayerPrefs::SetInt(FreeClaimKey, 1);
        return;
    }
    // Claiming blocks a second press while the ad is pending. The answer may come after the wheel
    // is gone or during a later visit, hence the Ref and the copied visit number.
    _state = State::Claiming;
    Ref<LuckWheel> self(this);
    const int visit = _visit;
    ad_requests::ShowRewarded(RewardedPlacement, [self, visit](bool watched) {
        if (self) self->OnRewardedResult(watched, visit);
    });
}

void LuckWheel::OnRewardedResult(bool watched, int visit) {
    // An answer for a screen that has been closed (and maybe opened again since) changes nothing.
    if (visit != _visit || !isPrepared || _state != State::Claiming) return;
    PlaySound("UIPurchaseSound");
    isClaimed = watched;
    closeClicked = true;
}

void LuckWheel::OnCloseClick() {
    // Closing is refused while the wheel spins and while the screen is already closing or closed.
    if (_state != State::Open && _state != State::Result && _state != State::Claiming) return;
    isPrepared = false;
    ++_visit;
    // Stopping the routine drops its pending grant and its own closing steps, which FinishClose
    // takes over. The visit number raised above keeps a late ad answer from acting on this closed
    // screen.
    StopRoutine(turnWheelRoutine);
    _state = State::Closing;
    Slide(bgrRect ? bgrRect->anchoredPosition().y : 0, HiddenY, Ease::InBack).OnComplete([this] { FinishClose(); });
    // With no panel Slide returns an empty tween, so the close is finished here directly.
    if (!bgrRect) FinishClose();
}

void LuckWheel::FinishClose() {
    Activate(false);
    _state = State::Closed;
}

#pragma once
// The prize wheel standing in the mall. Walking into its zone walks the player to the stand point, and
// a close camera and the wheel's panel take over; the wheel is a physical body spun at a random speed,
// and the segment under the pointer when it sleeps is the prize. The first claim ever is free, every
// later one needs a rewarded ad.
//
// closed -> open (spin buttons) -> spinning -> result (claim buttons) -> claiming -> closing -> closed;
// close works in the open and result states and drops the prize.
#include <string>
#include <vector>

#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

class RewardVideoButton;
class UpgradeArea;

class LuckWheel : public engine::Component {
public:
    static constexpr const char* FreeClaimKey = "Lottery_free_claimed";
    static constexpr const char* RewardedPlacement = "wheel_of_fortune_rewarded";
    static constexpr float SlideDuration = 0.3f;
    static constexpr float HiddenY = -600;

    enum class LuckWheelRewardType { MONEY = 0, SALE_DAY = 1, VIP_RUSH = 2 };

    struct LuckWheelReward {
        LuckWheelRewardType type = LuckWheelRewardType::MONEY;
        int amount = 0;
        engine::Ref<engine::Text> moneyText;

        void Init() const;
        void Claim() const;
    };

    enum class State { Closed, Open, Spinning, Result, Claiming, Closing };

    std::vector<LuckWheelReward> rewards;
    engine::Ref<engine::Rigidbody> wheelRigid;
    engine::Ref<engine::GameObject> wheelVisual;
    engine::Ref<engine::GameObject> body;
    engine::Ref<engine::GameObject> visuals;
    engine::Ref<UpgradeArea> entryZone;  // under visuals: its timed opening opens the wheel
    engine::Ref<engine::GameObject> canvasObject;
    engine::Ref<engine::GameObject> luckWheelCam;
    engine::Ref<engine::GameObject> spinArea;
    engine::Ref<engine::GameObject> claimArea;
    engine::Ref<engine::RectTransform> bgrRect;
    engine::Ref<RewardVideoButton> rwdButton;  // the claim through an ad, on its own button
    engine::Ref<engine::GameObject> adIcon;
    engine::Ref<engine::GameObject> standPoint;
    engine::Ref<engine::Button> spinButton;
    engine::Ref<engine::Button> claimButton;  // the free claim, in the same place
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> resultCloseButton;
    engine::Ref<engine::Text> prizeText;  // the prize won, shown over the claim buttons

    engine::RoutineHandle turnWheelRoutine;
    bool isPrepared = false;
    bool isClaimed = false;
    bool closeClicked = false;

    static bool FreeClaim();
    static const char* TypeName(LuckWheelRewardType type);
    static const char* StateName(State s);
    // The prize as the summary and the log name it: "MONEY 500", "SALE_DAY", "VIP_RUSH".
    static std::string PrizeName(const LuckWheelReward& reward);
    // The prize as the player reads it on the wheel's screen.
    static std::string PrizeCaption(const LuckWheelReward& reward);
    // The segment under the pointer at rest angle `zDegrees` (0..360) of a wheel of n segments:
    // (n - round(z / (360 / n))) mod n, rounding half to even. -1 when there are no segments.
    static int SegmentIndex(float zDegrees, int n);

    State state() const { return _state; }
    const std::string& lastPrize() const { return _lastPrize; }
    int claims() const { return _claims; }

    void Activate(bool state);
    void Prepare();
    // The player has stood in the entry zone long enough.
    void OnPlayerEntered();
    void onTurnClick();
    void onClaimClick();
    void OnCloseClick();
    engine::Routine TurnWheel();

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Tween Slide(float from, float to, engine::Ease ease);
    void PlaySound(const char* clip);
    void OnRewardedResult(bool watched, int visit);
    void FinishClose();
    void Grant(const LuckWheelReward& reward);
    void RegisterSummary();
    bool SpinSettled() const;

    State _state = State::Closed;
    bool _blocksPlayer = false;
    bool _hidOverlays = false;
    int _visit = 0;  // bumped at every opening and close: an ad result for an older one is stale
    std::string _lastPrize;
    int _claims = 0;
    engine::Tween _slide;
};

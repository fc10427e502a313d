// Paying for a construction site: while the player stands still on it, cash flows from the wallet into
// the site at an accelerating rate.
#include <algorithm>
#include <cmath>

#include "core/audio/PelkAudioSource.h"
#include "core/gamemanager/GameManager.h"
#include "core/gamemanager/GlobalConfig.h"
#include "core/wallet/ShopPayout.h"
#include "items/ItemFlow.h"
#include "items/Prop.h"
#include "items/PropPool.h"
#include "mall/sites/ConstructionInterstitial.h"
#include "mall/sites/ContructionSite.h"
#include "mall/sites/SitePlayer.h"
#include "mall/sites/SiteTally.h"
#include "platform/camera/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Time.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {
// The shake itself moves for 4 × 0.1 = 0.4 s. The longer life spaces the repeats, since an empty
// wallet asks for a shake on every standing frame.
constexpr float kNoMoneyShakeLife = 1.5f;
constexpr float kNoMoneyShakeFrequency = 0.1f;
}  // namespace

void ContructionSite::OnTriggerEnter(Collider& other) {
    GameObject* player = site_player::PlayerOf(other);
    // A finished site takes no more cash, and one opened by an advertisement takes none at all.
    if (!player || _constructed || OpenWithRewarded()) return;
    StartPayment(*player);
}

void ContructionSite::OnTriggerExit(Collider& other) {
    // Cash already paid stays in _remainingCashAmount, so the next visit goes on from there, at
    // the starting speed again.
    if (site_player::PlayerOf(other)) StopPayment();
}

void ContructionSite::StartPayment(GameObject& player) {
    // Ends any earlier payment first, so that a second enter event cannot leave two routines
    // draining the wallet together.
    StopPayment();
    deployRoutine = StartRoutine(DeployResourcesFromPlayer(Ref<GameObject>(&player)));
}

void ContructionSite::StopPayment() {
    if (deployRoutine) StopRoutine(deployRoutine);
    deployRoutine.reset();
}

Routine ContructionSite::DeployResourcesFromPlayer(Ref<GameObject> player) {
    co_await WaitForSeconds(_consumeDelay);
    GameManager* gm = GameManager::Instance();
    const GlobalConfig* tuning = gm ? gm->Config() : nullptr;
    const double consumeMultiplier = tuning ? tuning->ConstructionSiteConsumeMultiplier : 0.0;
    double carry = 0;
    double speed = _consumeSpeed;
    // Fixed once per visit from the cash still owed, with each started thousand counting whole:
    // speed 10, 2500 left and multiplier 2 give 10 × 3 × 2 = 60 more cash per second, every
    // second. Without a config it is 0 and the speed stays constant.
    const double acceleration = _consumeSpeed * std::ceil(_remainingCashAmount / 1000.0) * consumeMultiplier;
    // Both timers start full, so feedback is due after one standing frame instead of a whole
    // interval later.
    float pulseTimer = _pulseInterval;
    float moneyTimer = _floatingMoneyInterval;

    while (true) {
        // The player and the manager are looked up again each frame because either may go while
        // the routine is suspended.
        GameObject* walker = player.get();
        gm = GameManager::Instance();
        if (!walker || !gm) co_return;
        // Walking pauses the carry, the speed and the timers without resetting them. The wait
        // before continue is essential: without it the loop would spin inside one frame.
        if (site_player::IsMoving(*walker)) {
            co_await NextFrame();
            continue;
        }
        const float dt = Time::deltaTime();
        carry += speed * dt;
        speed += acceleration * dt;
        // With the wallet short the carry would pile up for ever; more than the remainder is never owed.
        carry = std::min(carry, static_cast<double>(std::max(_remainingCashAmount, 0)));
        const int wallet = gm->Cash();
        // Only whole cash moves and the fraction waits in carry: a carry of 7.6 with 3 in the
        // wallet and 50 owed pays 3 and keeps 4.6. The outer max keeps a negative wallet from
        // turning into a refund.
        const int pay = std::max(0, std::min({wallet, static_cast<int>(std::floor(carry)), _remainingCashAmount}));
        carry -= pay;

        if (wallet == 0 && _remainingCashAmount > 0) {
            gm->ShakeMoneyUI();
            ShakeConstructionSite(true, true, kNoMoneyShakeLife, kNoMoneyShakeFrequency);
        }
        // The wallet is charged first; the site's debt and the tally change only if that succeeds.
        if (pay >= 1 && gm->ChangeCash(-pay)) {
            _dirty = true;
            _remainingCashAmount -= pay;
            SiteTally::Get().AddPaid(pay);
            PaymentFeedback(pulseTimer, moneyTimer);
            ShowRemaining();
            ResourceDeployed.Invoke(*this, _remainingCashAmount);
            if (_remainingCashAmount <= 0) {
                // Must come before FinishConstruction ends the payment; the Pending check keeps a
                // second site from starting another while one waits.
                if (_countTowardsInterstitial && ConstructionInterstitialTrigger() && !ConstructionInterstitial::Pending())
                    ConstructionInterstitial::Start(*this);
                FinishConstruction(true);
                co_return;
            }
            UpdateProgress();
        }
        co_await NextFrame();
        pulseTimer += Time::deltaTime();
        moneyTimer += Time::deltaTime();
    }
}

void ContructionSite::PaymentFeedback(float& pulseTimer, float& moneyTimer) {
    GameManager* gm = GameManager::Instance();
    if (pulseTimer > _pulseInterval) {
        // Subtracting instead of zeroing keeps the overrun, so the rhythm does not drift with the
        // frame rate.
        pulseTimer -= _pulseInterval;
        // With an interval of 1 s and a pause of 0.4 s, d is 0.2 s: the label punches from 0 to
        // 0.2, the icon from 0.1 to 0.3 and the background from 0.2 to 0.44.
        const float d = (_pulseInterval - _pauseDuration) / 3.f;
        const auto punch = [](Component* c, float amount, float duration, float delay) {
            if (!c) return;
            DOPunchScale(c->transform(), Vec3{amount, amount, amount}, duration, 1, 0).SetDelay(delay);
        };
        punch(inventoryAmountText.get(), _punchScale, d, 0);
        punch(_icon.get(), _punchScale * 1.1f, d, d * 0.5f);
        punch(_bg.get(), _punchScale * 0.5f, d * 1.2f, d);
        ItemFlow::Haptic(HapticImpulse::Light);
    }
    if (moneyTimer > _floatingMoneyInterval) {
        if (gm) {
            if (PelkAudioSource* fx = gm->PelkAudioSourceFx()) fx->playOneShot(gm->MoneySound);
            Prop* prop = gm->MoneyResource() ? PropPool::GetProp(gm->MoneyResource()) : nullptr;
            ShopPayout* payout = prop ? prop->GetComponent<ShopPayout>() : nullptr;
            Transform* anchor = gm->MoneyFloatPos();
            if (payout && anchor) {
                Camera* cam = gm->MainCamera();
                const Vec3 left = cam ? cam->transform().right() * -0.5f : Vec3{};
                Transform* target = _frame ? &_frame->transform() : &transform();
                payout->Setup(1, anchor->position() + left, target, Random::value() > 0.5f, 0.f, 0.5f);
            } else if (prop) {
                // A prop that cannot fly has to go back here, or it would stay taken from the
                // pool.
                PropPool::ReleaseProp(prop);
            }
        }
        moneyTimer -= _floatingMoneyInterval;
    }
}

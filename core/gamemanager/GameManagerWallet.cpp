// The wallet and the earnings record of the game manager.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "core/floors/FloorConfig.h"
#include "core/gamemanager/GameManager.h"
#include "core/gamemanager/GlobalConfig.h"
#include "core/utils/Misc.h"
#include "core/wallet/FloatingMoney.h"
#include "core/utils/ClampToInt.h"
#include "core/wallet/IRewardedOffer.h"
#include "core/wallet/MoneyAnimation.h"
#include "core/wallet/ShopPayout.h"
#include "items/Prop.h"
#include "items/PropPool.h"
#include "items/ResourceConfig.h"
#include "platform/camera/Camera.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"
#include "platform/ui/UiTexts.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/vendors/Haptics.h"
#include "services/contracts/PelkAnalyticsEvent.h"
#include "core/gamemanager/GameManagerRemote.h"
#include "services/core/PelkCore.h"

using namespace engine;

namespace {

// Earning types that make up a floor's rate when the alternative passive calculation is off. Money
// bags, bonuses, offline payouts and purchases stay out, so a one-off gain does not raise the
// rate.
constexpr EarningType kShopIncome = EarningType::Customer | EarningType::VIP | EarningType::IdleShop;

using gamemanager::remote;

// The same literal that CreateFloatingNoMoneyWarning floats, so a change to one has to be made to
// the other.
const bool kTexts = UiTexts::Register("钱不够!");

// The fly-in runs only for sources the main camera sees.
bool OnScreen(const GameManager& gm, Vec3 position) {
    Camera* camera = gm.MainCamera();
    if (!camera) return false;
    const Vec3 vp = camera->WorldToViewportPoint(position);
    // The z test rejects points behind the camera, whose x and y may still fall between 0 and 1.
    return vp.x > 0 && vp.x < 1 && vp.y > 0 && vp.y < 1 && vp.z > 0;
}

// Null when the prefab is unset, cannot be copied or has no FloatingMoney, so both callers test
// the result before starting the text.
FloatingMoney* MakeFloatingMoney(GameManager& gm) {
    const GameObject* prefab = gm._floatingMoneyUIPrefab.get();
    if (!prefab) return nullptr;
    GameObject* copy = Instantiate(*prefab);
    return copy ? copy->GetComponent<FloatingMoney>() : nullptr;
}

Canvas* OverlayCanvas(const GameManager& gm) {
    return gm._overlayCanvas ? gm._overlayCanvas->GetComponent<Canvas>() : nullptr;
}

void ShowFloatingMoney(GameManager& gm, int amount, Vec3 position) {
    if (FloatingMoney* text = MakeFloatingMoney(gm))
        text->StartFloating(amount, position, gm.OverlayCamera(), OverlayCanvas(gm));
}

const std::pair<EarningType, const char*> kEarningTypeNames[] = {
    {EarningType::None, "None"},         {EarningType::Customer, "Customer"}, {EarningType::VIP, "VIP"},
    {EarningType::MoneyBag, "MoneyBag"}, {EarningType::IdleShop, "IdleShop"}, {EarningType::Bonus, "Bonus"},
    {EarningType::Offline, "Offline"},   {EarningType::IAPCash, "IAPCash"},   {EarningType::Automated, "Automated"},
    {EarningType::All, "All"},
};

// `lastEarnings` is the manager's figure of the floors not shown; read only while the manager lives.
Routine EarningsWall(Ref<GameManager> self, const int* lastEarnings, float interval) {
    while (true) {
        // Looked up again after each wait, because the manager may be destroyed meanwhile and
        // lastEarnings points into it.
        GameManager* gm = self.get();
        if (!gm) co_return;
        Text* text = gm->_debugMoneyText ? gm->_debugMoneyText->GetComponent<Text>() : nullptr;
        if (text) {
            const int floor = gm->activeFloorIndex();
            std::string wall;
            for (const auto& [type, name] : kEarningTypeNames)
                wall += Format::Compose("{0}: {1}/m\n", name, gm->CalculatePastEarnings(60.f, type, floor));
            // Asks for the non-persistent figure, so that showing the wall does not write a new
            // best to PlayerPrefs.
            wall += Format::Compose("Passive Cnt: {0}/m\n", gm->GetPassiveEarningsForFloor(floor, false));
            wall += Format::Compose("Passive Total: {0}/m", *lastEarnings);
            text->text = wall;
        }
        co_await WaitForSecondsRealtime(interval);
    }
}

// The banknote items are bound here, beside the money animation that flies them.
const bool gameManagerWalletRegistered = RegisterComponent<GameManager, Component>("GameManager", [](auto& t) {
    t.field("_moneyResource", &GameManager::_moneyResource);
    t.field("_moneySpriteResource", &GameManager::_moneySpriteResource);
});

// One banknote from the prop pool, flying from `from` to the cash counter.
void SendBanknote(GameManager& gm, bool sprite, int value, Vec3 from, bool trail) {
    const ResourceConfigPtr& kind = sprite ? gm._moneySpriteResource : gm._moneyResource;
    if (!kind) return;
    // A kind the pool does not know yet is added on its first use, before a note is requested.
    if (!PropPool::IsRegistered(kind.get())) PropPool::AddNewProp(kind, 0);
    Prop* prop = PropPool::GetProp(kind);
    if (!prop) return;
    ShopPayout* payout = prop->GetComponent<ShopPayout>();
    // A prop that cannot fly goes back to the pool instead of staying checked out.
    if (!payout) {
        prop->Release();
        return;
    }
    payout->Setup(value, from, gm.MoneyFloatPos(), trail, 1.f, 1.f);
}

// Credits the whole amount first and only then plays the banknotes, so the balance does not depend
// on the animation finishing. The manager is held by Ref and looked up again after each wait,
// since it may be gone by then.
Routine PayEarning(Ref<GameManager> self, int amount, EarningType type, Vec3 position, float delay) {
    if (delay > 0) {
        co_await WaitForSeconds(delay);
    }
    GameManager* gm = self.get();
    if (!gm) co_return;
    // The same test as in EarnMoney, which added delayed cash to _pendingCash; the two must agree
    // or the pending sum drifts.
    if (delay > 0) gm->LandDelayedCash(amount);
    else gm->ChangeCash(amount);
    // The cash is already in the wallet here; an earning out of view just skips the haptics, the
    // text and the notes.
    if (!OnScreen(*gm, position)) co_return;

    const GlobalConfig* config = gm->Config();
    const std::span<const int32_t> thresholds =
        config ? std::span<const int32_t>(config->MoneyAnimThresholds) : std::span<const int32_t>();
    const int count = MoneyAnimation::BanknoteCount(amount, thresholds);
    // Spreads the notes over at most about a second, using the frame time at this moment. With
    // 0.02 s frames and a count of 120 the limit is 2.4, so the wait comes after every third note
    // and the notes take 40 frames, or 0.8 s. A small count sends one note a frame.
    const float perFrame = Time::deltaTime() * static_cast<float>(count);
    if (Misc::IncludesOne(type, EarningType::VIP | EarningType::MoneyBag)) Haptics::Instance().Medium();
    ShowFloatingMoney(*gm, amount, position);

    // Copied before the loop, so config is not read again after a wait.
    const ShopPayoutAnimationStyle style = config ? config->MoneyAnimStyle : ShopPayoutAnimationStyle::Full;
    BanknoteSplit split(amount, MoneyAnimation::NoteValue(amount, count));
    int thisFrame = 0;
    for (int note = 0; split.Next(note);) {
        bool trail = false;
        switch (style) {
            case ShopPayoutAnimationStyle::Full: trail = true; break;
            case ShopPayoutAnimationStyle::None: trail = false; break;
            // Partial and Sprite both land here: up to 10 notes all get trails, above that roughly
            // one in ten does.
            default: trail = count <= 10 || Random::value() < 0.1f; break;
        }
        gm = self.get();
        if (!gm) co_return;
        SendBanknote(*gm, style == ShopPayoutAnimationStyle::Sprite, note, position, trail);
        if (++thisFrame > perFrame) {
            co_await NextFrame();
            thisFrame = 0;
        }
    }
}

// Pays the other floors' income frame by frame at a rate fixed when the routine starts. It calls
// ChangeCash directly, so this income never enters the earnings record and cannot feed the rate it
// came from.
Routine InactiveFloorIncome(Ref<GameManager> self, double cashPerSecond) {
    IncomeCarry carry;
    while (true) {
        co_await NextFrame();
        GameManager* gm = self.get();
        if (!gm) co_return;
        // A frame's share is often below one unit, for example 10 a second over 0.02 s is 0.2, so
        // the carry gathers fractions until there is a whole amount to pay.
        if (int pay = carry.Add(cashPerSecond * Time::deltaTime()); pay > 0) gm->ChangeCash(pay);
    }
}

Routine NoMoneyDispatch(Ref<GameManager> self) {
    if (GameManager* gm = self.get()) gm->OnNotEnoughMoney.Invoke();
    // Keeps the routine running for a second after the event; ShakeMoneyUI starts no other while
    // shakeRoutine is set.
    co_await WaitForSeconds(1.f);
}

// With the manager gone, neither the payment nor the event happens. The event carries the reward
// as offered, while EarnMoney may still double what is paid if Offline is among the doubled types.
void OnWelcomeBackAnswer(GameManager* gm, int reward, bool granted) {
    if (!gm) return;
    const pelk::EventParameters params{{"amount", std::to_string(reward)}};
    if (granted) {
        Vec3 at = gm->Player() ? gm->Player()->transform().position() : Vec3{};
        gm->EarnMoney(reward, EarningType::Offline, at + Vec3::up() * 2.f, 0.f);
        Haptics::Instance().Success();
        pelk::PelkCore::AnalyticsManager()->LogEvent(pelk::PelkAnalyticsEvent("IdleMoneyRewardCollected", params));
    } else {
        pelk::PelkCore::AnalyticsManager()->LogEvent(pelk::PelkAnalyticsEvent("IdleMoneyRewardRejected", params));
    }
}

// Seam: the welcome-back offer goes through the rewarded prompt on _welcomeBackPopup once one exists,
// in its turn among the mall's prompts.
void ShowWelcomeBackOffer(GameManager& gm, int reward) {
    // The prompt may come up long after it is queued, so the callbacks hold a Ref and test it when
    // they run.
    Ref<GameManager> self(&gm);
    gm.MallPrompts().Enqueue([self, reward](std::function<void()> closed) {
        GameObject* popup = self ? self->_welcomeBackPopup.get() : nullptr;
        IRewardedOffer* offer = popup ? popup->GetComponent<IRewardedOffer>() : nullptr;
        if (!offer) {
            Log::Warning(Format::Compose("[PASSIVE] No welcome-back prompt to offer {0}", reward));
            // Each path has to call closed exactly once to end this prompt's turn, including the
            // one where nothing can be shown.
            closed();
            return;
        }
        offer->ShowOffer(reward, "welcome_back_rewarded", false, true, [self, reward, closed](bool granted) {
            closed();
            OnWelcomeBackAnswer(self.get(), reward, granted);
        });
    });
}

}  // namespace

// Wall-clock age in seconds, so it is independent of the game's time scale.
float GameManager::EarningEntry::Elapsed() const { return static_cast<float>((DateTime::Now() - _time).TotalSeconds()); }

void GameManager::EarnMoney(int amount, int floor, EarningType type, Vec3 position, float animationDelay) {
    // Doubling comes before the record, the pending sum and the payout, so all three use the same
    // amount. The product is taken in 64 bits: 1.5 billion doubled would overflow an int and is
    // clamped instead.
    if (_globalConfig && EarningRules::Doubles(_doubleIncome, _globalConfig->DoubleIncomeAffects(), type))
        amount = ClampToInt(static_cast<int64_t>(amount) * 2);
    EarningEntry entry;
    entry._amount = amount;
    entry._floor = floor;
    entry._time = DateTime::Now();
    entry._earningType = type;
    // Appending keeps the record oldest first, which the trimming in CalculatePastEarnings relies
    // on.
    _latestEarnings.push_back(entry);
    // Counts cash that is earned but not yet in _cash; LandDelayedCash takes it off again.
    if (animationDelay > 0) _pendingCash += amount;
    StartRoutine(PayEarning(Ref<GameManager>(this), amount, type, position, animationDelay));
}

void GameManager::EarnMoney(int amount, EarningType type, Vec3 position, float animationDelay) {
    EarnMoney(amount, _activeFloorIndex, type, position, animationDelay);
}

void GameManager::LandDelayedCash(int amount) {
    // Taken off before ChangeCash raises its event, so listeners do not find the same amount in
    // both sums.
    _pendingCash -= amount;
    ChangeCash(amount);
}

// Both earns and spends. A negative delta larger than the balance returns false and changes
// nothing: with 50 in cash, -80 is refused and no event fires.
bool GameManager::ChangeCash(int delta) {
    const int64_t next = static_cast<int64_t>(_cash) + delta;
    if (next < 0) return false;
    // Money is an int as stored: a sum past its range stays at the top instead of wrapping.
    const int clamped = ClampToInt(next);
    // Reports what was really added after clamping: 100 on top of 2,147,483,600 gives a change of
    // 47.
    const int change = clamped - _cash;
    _cash = clamped;
    SetQuestCounter("cash", _cash);
    OnCashChanged.Invoke(_cash, change);
    return true;
}

// Sums matching entries of the last `duration` seconds and, on the way, drops those older than the
// track duration. A duration beyond the track duration therefore finds no more than the record
// keeps. Without a config the track duration is 0 and practically the whole record expires.
int GameManager::CalculatePastEarnings(float duration, EarningType includedTypes, int floor) {
    const float track = _globalConfig ? _globalConfig->EarningTrackDuration() : 0.f;
    int64_t sum = 0;
    std::ptrdiff_t lastExpired = -1;
    for (size_t i = 0; i < _latestEarnings.size(); ++i) {
        const EarningEntry& e = _latestEarnings[i];
        const float age = e.Elapsed();
        if (age > track) {
            lastExpired = static_cast<std::ptrdiff_t>(i);
            continue;
        }
        // A negative floor counts every floor.
        if (Misc::IncludesOne(e.EarningType(), includedTypes) && age <= duration && (floor < 0 || floor == e.Floor()))
            sum += e.Amount();
    }
    // Erased after the loop so that the indices stay valid during it. If entries 0 to 2 have
    // expired, lastExpired is 2 and the first three go; -1 means none.
    if (lastExpired >= 0) _latestEarnings.erase(_latestEarnings.begin(), _latestEarnings.begin() + lastExpired + 1);
    return ClampToInt(sum);
}

// Income per minute, taken from the last 60 seconds. The alternative calculation counts only
// Automated earnings and, when persistent, returns the best figure stored for the floor; otherwise
// `persistent` has no effect.
int GameManager::GetPassiveEarningsForFloor(int floor, bool persistent) {
    if (!UseAlternativePassiveEarningCalculation()) return CalculatePastEarnings(60.f, kShopIncome, floor);
    const int automated = CalculatePastEarnings(60.f, EarningType::Automated, floor);
    if (!persistent) return automated;
    // The key names saved data: changing its format would lose the stored bests.
    const std::string key = Format::Compose("floor{0}-passive-income", floor);
    const int best = PlayerPrefs::GetInt(key, 0);
    // The stored figure only rises here: with 300 stored, a current 250 returns 300, while 400 is
    // stored and returned.
    if (best < automated) {
        PlayerPrefs::SetInt(key, automated);
        return automated;
    }
    return best;
}

// Includes the active floor, unlike the sum in StartInactiveFloorEarnings, and is 0 without a
// floor config.
int GameManager::GetTotalPassiveEarnings(bool persistent) {
    int64_t sum = 0;
    const int count = _floorConfig ? _floorConfig->Count() : 0;
    for (int i = 0; i < count; ++i) sum += GetPassiveEarningsForFloor(i, persistent);
    return ClampToInt(sum);
}

void GameManager::StartInactiveFloorEarnings() {
    // The old routine must stop first, or both would pay at once. The new one keeps its rate, so a
    // change of floor or earnings counts only after another call.
    if (_inactiveFloorRoutine) StopRoutine(_inactiveFloorRoutine);
    _lastEarnings = 0;
    const bool alternative = UseAlternativePassiveEarningCalculation();
    const int count = _floorConfig ? _floorConfig->Count() : 0;
    int64_t total = 0;
    for (int i = 0; i < count; ++i) {
        if (i != _activeFloorIndex) {
            const int earnings = alternative ? GetPassiveEarningsForFloor(i, true)
                                             : CalculatePastEarnings(60.f, kShopIncome, i);
            Log::Info(Format::Compose("[PASSIVE] Passive earnings floor{0}: {1}", i, earnings));
            total += earnings;
            // Clamped from the 64-bit total on each pass; the debug wall reads this field through
            // a pointer.
            _lastEarnings = ClampToInt(total);
        }
        Log::Info(Format::Compose("[PASSIVE] Total pssive earnings: {0}", _lastEarnings));
    }
    const double factor = remote().GetFloat("InactiveFloorEarningFactor", 0.5f);
    // _lastEarnings is per minute: 1200 with the default factor 0.5 gives 10 a second.
    const double cashPerSecond = factor * _lastEarnings / 60.0;
    _inactiveFloorRoutine = StartRoutine(InactiveFloorIncome(Ref<GameManager>(this), cashPerSecond));
}

namespace {
// An empty optional means no time was ever stored, which ends the offline check without a reward.
std::optional<std::string> StoredLastSeen() {
    if (!PlayerPrefs::HasKey(GameManager::LastSeenKey)) return std::nullopt;
    return PlayerPrefs::GetString(GameManager::LastSeenKey);
}
}  // namespace

void GameManager::CheckOfflineEarnings() { CheckOfflineEarningsSince(StoredLastSeen()); }

void GameManager::ScheduleOfflineCheck() {
    // Read now rather than in the callback, so a new last-seen time written during the two seconds
    // does not erase the absence.
    const std::optional<std::string> lastSeen = StoredLastSeen();
    Invoke(2.f, [this, lastSeen] { CheckOfflineEarningsSince(lastSeen); });
}

void GameManager::CheckOfflineEarningsSince(const std::optional<std::string>& lastSeenText) {
    if (!lastSeenText) return;
    DateTime lastSeen;
    if (!DateTime::TryParseBinaryText(*lastSeenText, lastSeen)) return;
    double minutes = (DateTime::Now() - lastSeen).TotalMinutes();
    const float minDelay = _globalConfig ? _globalConfig->MinIdleEarnDelay() : 0.f;
    const float maxDuration = _globalConfig ? _globalConfig->MaxIdleEarnDuration() : 0.f;
    const float factor = _globalConfig ? _globalConfig->IdleEarnFactor() : 0.f;
    // The absence must exceed the minimum. A last-seen time in the future gives negative minutes
    // and stops here too, as long as the minimum is not negative.
    if (!(minDelay < minutes)) return;
    // Time beyond the cap earns nothing; without a config the cap is 0 and so is the reward.
    minutes = std::min<double>(minutes, maxDuration);
    const int rate = PlayerPrefs::GetInt(LastMinutelyEarnings, 0);
    Log::Info(Format::Compose("[PASSIVE] Passive Income Rate: {0}", rate));
    const double k = remote().GetFloat("WelcomeBackCoefficient", 1.f);
    // For example, 90 minutes away with a cap of 60, factor 0.5, rate 20 and coefficient 1 gives
    // 60 * 0.5 * 20 = 600. Fractions round up.
    const double raw = std::ceil(k * minutes * factor * rate);
    const int reward = ClampToInt(raw);
    // Rewards of 100 or less are not worth a prompt and are dropped.
    if (reward <= 100) return;
    ShowWelcomeBackOffer(*this, reward);
}

void GameManager::ShakeMoneyUI() {
    if (shakeRoutine) return;
    shakeRoutine = StartRoutine(NoMoneyDispatch(Ref<GameManager>(this)));
}

void GameManager::CreateFloatingNoMoneyWarning(Vec3 position) {
    if (FloatingMoney* text = MakeFloatingMoney(*this))
        text->StartFloating("钱不够!", Color(1.f, 0.3f, 0.3f, 1.f), position, OverlayCamera(), OverlayCanvas(*this));
}

void GameManager::ToggleDebugTextWall() {
    // The text's parent is what gets switched, so whatever else sits under it appears and
    // disappears with the text.
    Transform* wall = _debugMoneyText ? _debugMoneyText->transform().parent() : nullptr;
    if (!wall) return;
    if (wall->gameObject().activeSelf()) {
        wall->gameObject().SetActive(false);
        if (_debugWallRoutine) StopRoutine(_debugWallRoutine);
        return;
    }
    wall->gameObject().SetActive(true);
    // Stops an earlier routine first, so that two never write the same text.
    if (_debugWallRoutine) StopRoutine(_debugWallRoutine);
    _debugWallRoutine = StartRoutine(EarningsWall(Ref<GameManager>(this), &_lastEarnings, 1.f));
}

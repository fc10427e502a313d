// Boosts (customer rush, VIP day, double income), the free event and the store grants.
#include <cmath>
#include <limits>

#include "core/floors/Mall.h"
#include "core/gamemanager/AdRequests.h"
#include "core/gamemanager/CurrentGame.h"
#include "core/gamemanager/GameManager.h"
#include "core/gamemanager/GlobalConfig.h"
#include "core/utils/ClampToInt.h"
#include "core/wallet/IRewardedOffer.h"
#include "items/MoneyBag.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/LogExcerpt.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/World.h"
#include "platform/vendors/Haptics.h"
#include "core/gamemanager/GameManagerAnalytics.h"
#include "core/gamemanager/GameManagerRemote.h"
#include "services/core/PelkCore.h"

using namespace engine;

namespace {
constexpr float kBannerSlide = 0.4f;
// Every bag bought is owed, but each is an entry of the saved list: a count in the billions (a broken
// remote catalogue) would not fit in memory. No real offer comes near this.
constexpr int kMostBagsPerGrant = 100000;

using gamemanager::LogAnalytics;
using gamemanager::remote;

pelk::EventParameters AmountParameter(int amount) { return {{"amount", std::to_string(amount)}}; }

// A boost length that can be waited for: a non-finite or negative one runs for no time at all.
double Seconds(float duration) { return std::isfinite(duration) && duration > 0 ? duration : 0.0; }
}  // namespace

TimeSpan GameManager::CustomerRushRemainingTime() const { return _customerRushEndTime - DateTime::Now(); }
TimeSpan GameManager::VIPDayRemainingTime() const { return _vipDayEndTime - DateTime::Now(); }
TimeSpan GameManager::DoubleIncomeRemainingTime() const { return _doubleIncomeEndTime - DateTime::Now(); }

float GameManager::FreeEventThreshold() {
    const float value = remote().GetFloat("FreeEventThreshold", 300.f);
    if (std::isfinite(value) && value >= 0) return value;
    Log::Warning(Format::Compose("[BOOSTS] FreeEventThreshold {0} cannot be waited for; using 300", value));
    return 300.f;
}

std::string GameManager::NoAdsOfferId() const {
    return remote().GetBool("UseAltNoAdsItem", false) ? std::string(AltNoAdsOfferId) : defaultNoAdsOfferId;
}

IManagedNotificationsHUD* GameManager::NotificationsLink() const {
    return _notificationsHUD ? _notificationsHUD->GetComponent<IManagedNotificationsHUD>() : nullptr;
}

IRewardedOffer* GameManager::PromptOn(const Ref<GameObject>& popup) const {
    return popup ? popup->GetComponent<IRewardedOffer>() : nullptr;
}

Vec3 GameManager::AbovePlayer() const {
    return (_player ? _player->transform().position() : Vec3{}) + Vec3::up() * 2.f;
}

void GameManager::PublishBoostSummary() {
    Ref<GameManager> self(this);
    World& w = world();
    w.SetSummaryValue("boosts.rush", [self] { return self ? Format::ToText(self->IsCustomerRushActive()) : std::string(); });
    w.SetSummaryValue("boosts.vip", [self] { return self ? Format::ToText(self->IsVIPDayActive()) : std::string(); });
    w.SetSummaryValue("boosts.doubleIncome",
                      [self] { return self ? Format::ToText(self->IsDoubleIncomeActive()) : std::string(); });
    w.SetSummaryValue("boosts.doubleIncomeLeft", [self] {
        if (!self) return std::string();
        const double left = self->IsDoubleIncomeActive() ? self->DoubleIncomeRemainingTime().TotalSeconds() : 0.0;
        return Format::ToText(ClampToInt(std::max(0.0, std::round(left))));
    });
    w.SetSummaryValue("boosts.rushTickets", [] { return Format::ToText(CurrentGame::rushTicket()); });
    w.SetSummaryValue("boosts.vipTickets", [] { return Format::ToText(CurrentGame::vipDayTicket()); });
    w.SetSummaryValue("pickups.bags", [self] { return self ? Format::ToText(self->MoneyBagsOut()) : std::string(); });
}

// ---- customer rush and VIP day ----------------------------------------------------------------

void GameManager::ActivateCustomerRush(float duration) {
    ResetFreeEventTimer();
    StopRoutine(_customerRushRoutine);
    _customerRushRoutine = StartRoutine(TimedBoostRoutine(true, duration));
    if (auto* hud = NotificationsLink()) hud->UpdateTicketBadges();
}

void GameManager::ActivateVIPDay(float duration) {
    ResetFreeEventTimer();
    if (auto* hud = NotificationsLink()) hud->UpdateTicketBadges();
    if (Mall* mall = CurrentMall()) mall->SetVIPDay();
    StopRoutine(_vipDayRoutine);
    _vipDayRoutine = StartRoutine(TimedBoostRoutine(false, duration));
}

// What differs between a customer rush and a VIP day: their texts, keys, events and earnings.
struct GameManager::TimedBoost {
    const char* startLog;
    const char* endLog;
    const char* focusKey;       // the banner opens with focus while this is absent
    const char* rewardFreeKey;  // the bonus is a free claim while this is absent
    const char* placement;
    const char* collectedEvent;
    const char* rejectedEvent;
    EarningType earnings;
};

const GameManager::TimedBoost GameManager::kRush{"Customer Rush for: {0} seconds", "Customer Rush ended",
                                                 "CustomerRush_Free_Claim", "CustomerRush_Reward_Free_Claim",
                                                 "rush_income_rewarded", "CustomerRushBonusCollected",
                                                 "CustomerRushBonusRejected", EarningType::Customer};
const GameManager::TimedBoost GameManager::kVIPDay{"VIP Day for: {0} seconds", "VIP Day ended", "VIPDay_Free_Claim",
                                                   "VipDay_Reward_Free_Claim", "vip_income_rewarded",
                                                   "VIPDayBonusCollected", "VIPDayBonusRejected", EarningType::VIP};

Routine GameManager::TimedBoostRoutine(bool rush, float duration) {
    const TimedBoost& boost = rush ? kRush : kVIPDay;
    const double seconds = Seconds(duration);
    if (auto* hud = NotificationsLink()) {
        const bool focus = !PlayerPrefs::HasKey(boost.focusKey);
        const HudAction click([this, rush] { StartBoostByClick(rush); }, this);
        if (rush) {
            hud->ToggleCustomerRush(true, kBannerSlide, focus, click);
            hud->ToggleActivationCustomerRush(true);
        } else {
            hud->ToggleVIPDay(true, kBannerSlide, focus, click);
            hud->ToggleActivationVIP(true);
        }
    }
    (rush ? _customerRushEndTime : _vipDayEndTime) = DateTime::Now().AddSecondsSaturated(seconds);
    (rush ? _customerRushActivated : _vipDayActivated) = true;
    Log::Info(Format::Compose(boost.startLog, duration));
    if (Mall* mall = CurrentMall(); mall && rush) mall->ToggleCustomerRushParticles(true);
    ToggleInterstitials(0.f, false);

    co_await WaitForSecondsRealtime(static_cast<float>(seconds));

    // From here on a new boost starts beside this end instead of cutting it off.
    (rush ? _customerRushRoutine : _vipDayRoutine).reset();
    ToggleInterstitials(remote().GetFloat("InterstitialToggleDelay", 10.f), true);
    if (Mall* mall = CurrentMall(); mall && rush) mall->ToggleCustomerRushParticles(false);
    Log::Info(boost.endLog);
    (rush ? _customerRushActivated : _vipDayActivated) = false;
    if (auto* hud = NotificationsLink()) {
        if (rush) hud->ToggleActivationCustomerRush(false);
        else hud->ToggleActivationVIP(false);
    }

    const int bonus = std::max(100, CalculatePastEarnings(static_cast<float>(seconds), boost.earnings, -1));
    BonusPrompt prompt;
    prompt.amount = bonus;
    prompt.placement = boost.placement;
    prompt.freeClaim = !PlayerPrefs::HasKey(boost.rewardFreeKey);
    if (!rush) Log::Info(Format::Compose("[TUTORIAL] VipDay freeClaim: {0}", prompt.freeClaim));
    prompt.answer = [this, rush, bonus](int result) { OnBoostBonusAnswer(rush, bonus, result); };
    ShowBonusPrompt(std::move(prompt));
}

void GameManager::ShowBonusPrompt(BonusPrompt prompt) {
    Ref<GameManager> self(this);
    auto shared = std::make_shared<BonusPrompt>(std::move(prompt));
    _mallPrompts.Enqueue([self, shared](std::function<void()> closed) {
        GameManager* gm = self.get();
        IRewardedOffer* popup = gm ? gm->PromptOn(gm->_bonusEventMoneyPopup) : nullptr;
        std::function<void(int)> answer = std::move(shared->answer);
        if (!popup) {
            Log::Warning(Format::Compose("[BOOSTS] No bonus prompt to offer {0} ({1})", shared->amount, shared->placement));
            closed();
            if (gm && answer) answer(BonusPrompt::NotShown);
            return;
        }
        popup->ShowPrompt(shared->amount, shared->placement, nullptr, shared->freeClaim,
                          [self, closed, answer](int result) {
                              closed();
                              if (self && answer) answer(result);  // the answer works on the manager
                          },
                          true, std::nullopt);
    });
}

Routine GameManager::WakeMallPrompts(float delay) {
    co_await WaitForSecondsRealtime(delay);
    _mallPromptWake.reset();
    _mallPrompts.Pump();
}

void GameManager::OnBoostBonusAnswer(bool rush, int bonus, int result) {
    const TimedBoost& boost = rush ? kRush : kVIPDay;
    if (result == BonusPrompt::NotShown) {
        // Nobody saw an offer, so nobody turned it down: the boost just ends.
    } else if (result > 0) {
        EarnMoney(bonus, EarningType::Bonus, AbovePlayer(), 0.f);
        Haptics::Instance().Success();
        PlayerPrefs::SetInt(boost.rewardFreeKey, 1);
        PlayerPrefs::SetInt(boost.focusKey, 1);
        LogAnalytics(boost.collectedEvent, AmountParameter(bonus));
    } else {
        LogAnalytics(boost.rejectedEvent, AmountParameter(bonus));
    }
    (rush ? CustomerRushFinished : VipDayFinished).Invoke();
}

void GameManager::OnCustomerRushClick() { StartBoostByClick(true); }
void GameManager::OnVIPDayClick() { StartBoostByClick(false); }

void GameManager::StartBoostByClick(bool rush) {
    const float duration =
        _globalConfig ? (rush ? _globalConfig->CustomerRushDuration() : _globalConfig->VipDayDuration()) : 0.f;
    // The free event's boost is what the banner offers ("免费"): it costs neither a ticket nor an ad. Starting
    // it clears the flags, as any boost start does.
    if (rush ? _freeCustomerRush : _freeVIPDay) {
        if (rush) ActivateCustomerRush(duration);
        else ActivateVIPDay(duration);
        return;
    }
    const int tickets = rush ? CurrentGame::rushTicket() : CurrentGame::vipDayTicket();
    if (tickets > 0) {
        if (rush) {
            CurrentGame::setRushTicket(tickets - 1);
            ActivateCustomerRush(duration);
        } else {
            CurrentGame::setVipDayTicket(tickets - 1);
            ActivateVIPDay(duration);
        }
        return;
    }
    Ref<GameManager> self(this);
    ad_requests::ShowRewarded(rush ? "rush_rewarded" : "vip_rewarded", [self, rush, duration](bool rewarded) {
        GameManager* gm = self.get();
        if (!gm || !rewarded) return;
        if (rush) {
            gm->ActivateCustomerRush(duration);
            LogAnalytics("MainUI_CustomerRush_Activated");
        } else {
            gm->ActivateVIPDay(duration);
            LogAnalytics("MainUI_VIPDay_Activated");
        }
    });
}

// ---- double income ------------------------------------------------------------------------------

// Bought while it runs, the new time is added to what is left: the effect, the countdown and the stored
// expiration all run to the old end plus the new duration. Ends past the calendar stay at its last day.
void GameManager::ActivateDoubleIncome(float duration) {
    const DateTime now = DateTime::Now();
    const DateTime from = _doubleIncome && _doubleIncomeEndTime > now ? _doubleIncomeEndTime : now;
    Log::Info(Format::Compose("Double Income Bonus for: {0} seconds", duration));
    RunDoubleIncomeUntil(from.AddSecondsSaturated(Seconds(duration)));
}

void GameManager::RunDoubleIncomeUntil(DateTime end) {
    StopRoutine(_doubleIncomeRoutine);
    if (auto* hud = NotificationsLink()) hud->ToggleDoubleIncome(true, kBannerSlide);
    _doubleIncomeEndTime = end;
    PlayerPrefs::SetString(DoubleIncomeExpirationKey, end.ToBinaryText());
    _doubleIncome = true;
    _doubleIncomeRoutine = StartRoutine(DoubleIncomeRoutine(static_cast<float>((end - DateTime::Now()).TotalSeconds())));
}

Routine GameManager::DoubleIncomeRoutine(float seconds) {
    co_await WaitForSecondsRealtime(seconds);
    _doubleIncomeRoutine.reset();
    Log::Info("Double Income Bonus ended");
    PlayerPrefs::DeleteKey(DoubleIncomeExpirationKey);
    _doubleIncome = false;
    if (auto* hud = NotificationsLink()) hud->ToggleDoubleIncome(false, kBannerSlide);
}

// ---- free event -----------------------------------------------------------------------------------

void GameManager::ResetFreeEventTimer() {
    _freeCustomerRush = false;
    _freeVIPDay = false;
    StopRoutine(_freeEventRoutine);
    _freeEventRoutine = StartRoutine(FreeEventRoutine());
}

Routine GameManager::FreeEventRoutine() {
    Log::Info("FREE EVENT TIMER");
    co_await WaitForSecondsRealtime(FreeEventThreshold());
    Log::Info("FREE EVENT!");
    const float r = Random::value();
    _freeCustomerRush = r >= 0.5f;
    _freeVIPDay = r < 0.5f;
}

// ---- store grants ---------------------------------------------------------------------------------

void GameManager::SubscribeStoreGrants() {
    IManagedStore* store = GameManagerLinks::Store();
    if (!store) return;
    Ref<GameManager> self(this);
    store->SubscribePurchases(*this, [self](const std::string& offerName, const std::vector<StoreGrantItem>& items,
                                            bool result) {
        if (GameManager* gm = self.get()) gm->OnPurchaseAttempt(offerName, items, result);
    });
}

void GameManager::OnPurchaseAttempt(const std::string& offerName, const std::vector<StoreGrantItem>& items, bool result) {
    if (!result) return;
    Log::Info(LogExcerpt(offerName) + " Purchased");
    if (IManagedMessages* messages = GameManagerLinks::Messages()) messages->Show(offerName + " Successfully Purchased", 3.f);
    for (const StoreGrantItem& item : items) {
        Log::Info(LogExcerpt(item.ItemName) + " Added To Inventory");
        if (item.ItemID.empty()) continue;
        GrantStoreItem(offerName, item);
    }
    // The store has written its ledger entry, uncommitted: this save commits it with the grant, cash on its
    // way included.
    if (_initialized) SaveState();
}

// An item is granted as far as it can be: a count or sum past the int range stays at its top, with a
// warning naming the offer and the item, and the rest of the offer is granted on.
void GameManager::GrantStoreItem(const std::string& offerName, const StoreGrantItem& item) {
    const auto warn = [&](const std::string& what) {
        Log::Warning(Format::Compose("[STORE] {0}: {1} ({2}) {3}", LogExcerpt(offerName), LogExcerpt(item.ItemName),
                                     LogExcerpt(item.ItemID), what));
    };
    int amount = item.Amount;
    if (amount < 0) {
        warn(Format::Compose("grants {0}; counting it as 0", amount));
        amount = 0;
    }
    // The sum as granted, clamped to what an int holds.
    const auto raised = [&](int64_t before) {
        const int64_t sum = before + amount;
        if (sum > std::numeric_limits<int>::max()) warn(Format::Compose("overflows at {0}; kept at the top", sum));
        return ClampToInt(sum);
    };
    const std::string& id = item.ItemID;
    if (id == "item-customer-rush" || id == "item-vip-rush") {
        if (id == "item-customer-rush") CurrentGame::setRushTicket(raised(CurrentGame::rushTicket()));
        else CurrentGame::setVipDayTicket(raised(CurrentGame::vipDayTicket()));
        if (auto* hud = NotificationsLink()) hud->UpdateTicketBadges();
    } else if (id == "item-small-money-bag" || id == "item-big-money-bag") {
        const bool big = id == "item-big-money-bag";
        // Every bag bought is kept: only MaxStoreBagsOut of them are in the world at a time, the rest wait
        // in the list. Each reward is owed from the moment of purchase: listed before its bag is placed,
        // so the save that follows holds it even when the bag never lands (or waits for room in the mall).
        int count = std::max(1, amount);
        if (count > kMostBagsPerGrant) {
            warn(Format::Compose("asks for {0} bags, more than a save can list; keeping {1}", count, kMostBagsPerGrant));
            count = kMostBagsPerGrant;
        }
        std::vector<int> rewards(static_cast<size_t>(count));
        for (int& reward : rewards) reward = big ? Random::Range(18000, 22000) : Random::Range(800, 1200);
        _storeBags.Add(_activeFloorIndex, rewards);
        PlaceStoredBags();
    } else if (id == "item-fill-shelves") {
        if (Mall* mall = CurrentMall()) mall->FillAllShelves(false);
    } else if (id == "item-no-ads") {
        pelk::PelkCore::AdManager()->ToggleNoAds(true);
        if (auto* hud = NotificationsLink()) hud->ToggleNoAdsButton(false, kBannerSlide, false);
    } else if (id == "item-double-income") {
        ActivateDoubleIncome(static_cast<float>(amount) * 60.f);
    } else if (id == "item-cash") {
        raised(static_cast<int64_t>(_cash) + _pendingCash);
        EarnMoney(amount, EarningType::IAPCash, AbovePlayer(), 1.f);
    } else {
        warn("is not an item this game grants");
    }
}

/*
 * Tests the wallet from the single cash change up to what a saved game pays on the next launch.
 * Most of the cases pay through EarnMoney or ChangeCash, move time with Run or the manual clock,
 * and then compare the cash, the earnings record, the stored preferences and the events raised.
 * Run lets frames pass, while clock->Advance moves the date without any, and the age limits of the
 * record are tested with both. The banknote, doubling and carry rules are plain calculations and
 * are tested without a manager.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/wallet/IRewardedOffer.h"
#include "core/wallet/MoneyAnimation.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Time.h"
#include "progression/quests/Quests.h"
#include "tests/core/wallet/WalletFixture.h"

using namespace engine;

namespace {

using wallet_test::WalletTest;

// One call of ChangeCash(delta) on a wallet holding start. reportedChange is what the event must
// carry, which is the change really made and not the one asked for; it is not looked at when the
// call is refused.
struct CashCase {
    int start;
    int delta;
    bool accepted;
    int after;
    int reportedChange;
};

TEST_F(WalletTest, ChangeCashRefusesBelowZeroAndClampsAtTheTop) {
    Start();
    const int top = std::numeric_limits<int>::max();
    const CashCase cases[] = {
        {99, -100, false, 99, 0},
        {99, -99, true, 0, -99},
        {0, 0, true, 0, 0},
        {10, 250, true, 260, 250},
        {top - 5, 100, true, top, 5},  // clamped, not wrapped
        {top, top, true, top, 0},
        {5, std::numeric_limits<int>::min(), false, 5, 0},
    };
    for (const CashCase& c : cases) {
        // Reach the start through the wallet itself.
        if (gm->Cash() > 0) {
            // The wallet keeps its cash from the case before, so it is emptied first. Taking
            // exactly what is there is accepted, as the result is 0 and not below it.
            ASSERT_TRUE(gm->ChangeCash(-gm->Cash()));
        }
        if (c.start > 0) {
            ASSERT_TRUE(gm->ChangeCash(c.start));
        }
        std::vector<std::pair<int, int>> events;
        // Subscribed after the start amount is set, so that those changes are not counted as
        // events of the case.
        Connection conn = gm->OnCashChanged.Add([&](int cash, int change) { events.emplace_back(cash, change); });
        EXPECT_EQ(gm->ChangeCash(c.delta), c.accepted) << c.start << " + " << c.delta;
        EXPECT_EQ(gm->Cash(), c.after) << c.start << " + " << c.delta;
        if (c.accepted) {
            ASSERT_EQ(events.size(), 1u);
            EXPECT_EQ(events[0], std::make_pair(c.after, c.reportedChange));
        } else {
            EXPECT_TRUE(events.empty());
        }
        // The quest counter follows the wallet.
        EXPECT_EQ(Quests::GetIntResult("cash", ""), c.after);
        // The handler writes to this iteration's events by reference, so it must be gone before
        // that vector is.
        conn.Disconnect();
    }
}

// One question to EarningRules::Doubles: the switch, the types the doubling covers, the flags of
// the payment, and the expected answer.
struct DoubleCase {
    bool on;
    EarningType covered;
    EarningType type;
    bool doubled;
};

// A payment doubles when the switch is on and all of its flags are covered. Customer with
// Automated is therefore refused under Customer and VIP, though one of its two flags matches.
TEST(EarningRulesTest, DoubleIncomeCoversEveryFlagOfTheType) {
    const EarningType cv = EarningType::Customer | EarningType::VIP;
    const DoubleCase cases[] = {
        {true, cv, EarningType::Customer, true},
        {true, cv, EarningType::Customer | EarningType::VIP, true},
        {true, cv, EarningType::Customer | EarningType::Automated, false},
        {true, cv, EarningType::IdleShop, false},
        {false, cv, EarningType::Customer, false},
        {true, EarningType::All, EarningType::Offline | EarningType::IAPCash, true},
        {true, EarningType::None, EarningType::Customer, false},
    };
    for (const DoubleCase& c : cases)
        EXPECT_EQ(EarningRules::Doubles(c.on, c.covered, c.type), c.doubled)
            << static_cast<int>(c.covered) << " / " << static_cast<int>(c.type);
}

TEST_F(WalletTest, EarningIsRecordedAtOnceAndPaidAfterItsGameTimeDelay) {
    Start();
    gm->EarnMoney(100, EarningType::Customer, Vec3{}, 0.5f);
    EXPECT_EQ(gm->CalculatePastEarnings(60, EarningType::All, -1), 100) << "recorded before it is paid";
    EXPECT_EQ(gm->Cash(), 0);
    // The 3 s that follow are far longer than the 0.5 s delay, so a payment here would mean that
    // the delay runs on through a freeze.
    gm->FreezeAndMuteGame(true, true, FreezeReason::Pause);
    Run(3.f);
    EXPECT_EQ(gm->Cash(), 0) << "a frozen game holds payments back";
    gm->FreezeAndMuteGame(false, true, FreezeReason::Pause);
    // The delay goes on from where the freeze stopped it: 0.4 s is still short of 0.5, and 0.4 +
    // 0.15 = 0.55 is past it.
    Run(0.4f);
    EXPECT_EQ(gm->Cash(), 0);
    Run(0.15f);
    EXPECT_EQ(gm->Cash(), 100);
    // Without a delay the payment is made at once.
    gm->EarnMoney(7, EarningType::IdleShop, Vec3{}, 0.f);
    EXPECT_EQ(gm->Cash(), 107);
}

TEST_F(WalletTest, PastEarningsByTypeFloorAndAge) {
    Start();
    // The second argument is the floor index; in the queries below, -1 as the floor takes all
    // floors together.
    gm->EarnMoney(10, 0, EarningType::Customer, Vec3{}, 0);
    gm->EarnMoney(20, 1, EarningType::Customer | EarningType::Automated, Vec3{}, 0);
    gm->EarnMoney(40, 1, EarningType::IdleShop, Vec3{}, 0);
    Run(30.f);
    gm->EarnMoney(80, 2, EarningType::VIP, Vec3{}, 0);
    EXPECT_EQ(gm->CalculatePastEarnings(60, EarningType::All, -1), 150);
    // An entry counts when it shares a flag with the query, unlike the doubling rule: 10 + 20 =
    // 30, although the 20 is Automated too.
    EXPECT_EQ(gm->CalculatePastEarnings(60, EarningType::Customer, -1), 30);
    EXPECT_EQ(gm->CalculatePastEarnings(60, EarningType::Automated, 1), 20);
    // Floor and type both have to match: 20 + 40 = 60 on floor 1, and the 10 earned on floor 0
    // stays out.
    EXPECT_EQ(gm->CalculatePastEarnings(60, EarningType::Customer | EarningType::IdleShop, 1), 60);
    EXPECT_EQ(gm->CalculatePastEarnings(10, EarningType::All, -1), 80) << "only the last 10 s";
    EXPECT_EQ(gm->CalculatePastEarnings(60, EarningType::None, -1), 0);
    // Entries older than the track duration leave the record at the next calculation.
    clock->Advance(TimeSpan::FromSeconds(285));
    // The first three entries are now 30 + 285 = 315 s old, past the track duration of 300, while
    // the 80 is 285 s old. The query reaches back 1000 s, so it is the trimming of the record that
    // removes them and not the query's own window.
    EXPECT_EQ(gm->CalculatePastEarnings(1000, EarningType::All, -1), 80);
    clock->Advance(TimeSpan::FromSeconds(30));
    EXPECT_EQ(gm->CalculatePastEarnings(1000, EarningType::All, -1), 0);
}

TEST_F(WalletTest, PersistentPassiveIncomeKeepsTheBestAutomatedMinute) {
    Start();
    // The 300 carries the Automated flag and makes up the passive income; the 50 paid by hand on
    // the same floor is left out of it.
    gm->EarnMoney(300, 1, EarningType::Customer | EarningType::Automated, Vec3{}, 0);
    gm->EarnMoney(50, 1, EarningType::Customer, Vec3{}, 0);
    EXPECT_EQ(gm->GetPassiveEarningsForFloor(1, false), 300);
    EXPECT_EQ(gm->GetPassiveEarningsForFloor(1, true), 300);
    EXPECT_EQ(PlayerPrefs::GetInt("floor1-passive-income", 0), 300);
    // One second more than the minute the rate is taken over, so the current rate falls to 0 while
    // the stored best is still read with true.
    clock->Advance(TimeSpan::FromSeconds(61));
    EXPECT_EQ(gm->GetPassiveEarningsForFloor(1, false), 0);
    EXPECT_EQ(gm->GetPassiveEarningsForFloor(1, true), 300) << "the stored best stays";
    EXPECT_EQ(gm->GetTotalPassiveEarnings(true), 300);
}

TEST_F(WalletTest, PassiveIncomeWithTheSwitchOffCountsShopIncome) {
    // With this remote value off, passive income is 300 automated + 50 from the idle shop = 350.
    // The bonus of 70 does not count, and no best rate is written to the preferences.
    Start({{"AlternativePassiveEarnCalculation", "false"}});
    gm->EarnMoney(300, 1, EarningType::Customer | EarningType::Automated, Vec3{}, 0);
    gm->EarnMoney(50, 1, EarningType::IdleShop, Vec3{}, 0);
    gm->EarnMoney(70, 1, EarningType::Bonus, Vec3{}, 0);
    EXPECT_EQ(gm->GetPassiveEarningsForFloor(1, true), 350);
    EXPECT_FALSE(PlayerPrefs::HasKey("floor1-passive-income"));
}

TEST_F(WalletTest, NotEnoughMoneyIsRaisedOncePerSecond) {
    Start();
    int raised = 0;
    gm->OnNotEnoughMoney.Add([&] { ++raised; });
    // Asking on every frame must not raise the event on every frame: it comes at the start, after
    // about 1 s and after about 2 s, which makes 3.
    for (int i = 0; i < 150; ++i) {  // 2.5 s of frames
        gm->ShakeMoneyUI();
        Step();
    }
    EXPECT_EQ(raised, 3);
}

// ---- banknotes ----------------------------------------------------------------------------------

struct CountCase {
    int amount;
    std::vector<int32_t> thresholds;
    int count;
};

// The count is interpolated between the entries of neighbouring powers of ten and then cut to a
// whole number, not rounded: 99 gives 3 + 5 x 89/90 = 7.94, so 7 notes. Amounts of 0 or less and
// an empty table give none. A table's last entry holds for larger amounts, up to kMaxBanknotes.
TEST(MoneyAnimationTest, BanknoteCountByPowersOfTen) {
    const std::vector<int32_t> t = {1, 3, 8, 15};
    const CountCase cases[] = {
        {1000, t, 15},
        {50, t, 5},  // Lerp(3, 8, 40/90) = 5.2
        {1, t, 1},
        {10, t, 3},
        {99, t, 7},  // Lerp(3, 8, 89/90)
        {100, t, 8},
        {1000000000, t, 15},  // past the table: its last entry
        {0, t, 0},
        {-50, t, 0},
        {50, {}, 0},
        {50, {0, 0, 0}, 0},
        {50, {5}, 5},
        {50, {1, 2000000000}, MoneyAnimation::kMaxBanknotes},
    };
    for (const CountCase& c : cases)
        EXPECT_EQ(MoneyAnimation::BanknoteCount(c.amount, c.thresholds), c.count) << c.amount;
}

// The notes expected, in the order sent, when an amount is divided for the given count.
struct SplitCase {
    int amount;
    int count;
    std::vector<int> notes;
};

// NoteValue is the whole-number quotient and the rest follows as one more note: 10 / 3 = 3 gives
// three notes of 3 and a last one of 1, so there can be one note more than the count. The largest
// int is included because adding up its notes passes close to the int range.
TEST(MoneyAnimationTest, NotesAddUpToTheAmountAndEnd) {
    const int top = std::numeric_limits<int>::max();
    const SplitCase cases[] = {
        {10, 3, {3, 3, 3, 1}},
        {50, 5, {10, 10, 10, 10, 10}},
        {7, 1, {7}},
        {5, 8, {}},  // a note would be worth 0
        {0, 3, {}},
        {-10, 3, {}},
        {10, 0, {}},
        {top, 2, {top / 2, top / 2, 1}},  // sums in 64 bits
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(BanknoteSplit::All(c.amount, MoneyAnimation::NoteValue(c.amount, c.count)), c.notes)
            << c.amount << " in " << c.count;
}

TEST(MoneyAnimationTest, AuthoredThresholdsSplitEveryAmountIntoAFewNotes) {
    // Whatever the amount, the split ends and sends at most the table's largest count plus the rest.
    const std::vector<int32_t> t = {1, 3, 8, 15};
    for (int amount : {1, 2, 9, 11, 55, 101, 999, 1001, 123456, 2147483647}) {
        // For 9 the count is Lerp(1, 3, 8/9) = 2.8, so 2; the note value is 9 / 2 = 4 and the
        // notes are 4, 4 and 1, which is the count plus one.
        const int count = MoneyAnimation::BanknoteCount(amount, t);
        const std::vector<int> notes = BanknoteSplit::All(amount, MoneyAnimation::NoteValue(amount, count));
        // Summed in 64 bits, so that a split with too many notes shows up as a wrong sum and not
        // as an overflow.
        long long sum = 0;
        for (int n : notes) sum += n;
        // An empty split is let through, since a note value of 0 sends no notes at all.
        if (!notes.empty()) {
            EXPECT_EQ(sum, amount) << amount;
        }
        EXPECT_LE(notes.size(), static_cast<size_t>(count) + 1) << amount;
    }
}

// ---- inactive floors ----------------------------------------------------------------------------

TEST(IncomeCarryTest, PaysInStepsOfTwentyAndKeepsTheRest) {
    // Each step adds to what is carried and pays out the whole twenties: 47 pays 40 and leaves 7,
    // 7 + 12 = 19 pays nothing, and 1 more makes 20. The -5 is ignored and does not eat into the
    // carry, which is why 0.5 + 19.5 still pays 20 at the end.
    const std::pair<double, int> steps[] = {{47, 40}, {12, 0}, {1, 20}, {0.5, 0}, {-5, 0}, {19.5, 20}};
    IncomeCarry carry;
    const double expectedCarry[] = {7, 19, 0, 0.5, 0.5, 0};
    for (size_t i = 0; i < std::size(steps); ++i) {
        EXPECT_EQ(carry.Add(steps[i].first), steps[i].second) << "step " << i;
        EXPECT_DOUBLE_EQ(carry.carry(), expectedCarry[i]) << "step " << i;
    }
}

TEST_F(WalletTest, InactiveFloorsKeepPayingInWhileAnotherFloorIsShown) {
    Start();
    gm->EarnMoney(600, 1, EarningType::Customer | EarningType::Automated, Vec3{}, 0);
    gm->EarnMoney(120, 2, EarningType::IdleShop | EarningType::Automated, Vec3{}, 0);
    gm->EarnMoney(999, 0, EarningType::Customer | EarningType::Automated, Vec3{}, 0);  // the active floor
    // The earnings above are paid at once and already in the wallet, so the income of the idle
    // floors is measured from here.
    const int before = gm->Cash();
    // Earlier lines would otherwise be compared too. The running total is logged before the first
    // floor and again after each one added, and floor 0 is missing from it because it is the one
    // being shown.
    log.clear();
    gm->StartInactiveFloorEarnings();
    EXPECT_EQ(LinesStartingWith("[PASSIVE]"),
              (std::vector<std::string>{"[PASSIVE] Total pssive earnings: 0", "[PASSIVE] Passive earnings floor1: 600",
                                        "[PASSIVE] Total pssive earnings: 600", "[PASSIVE] Passive earnings floor2: 120",
                                        "[PASSIVE] Total pssive earnings: 720"}));
    // 0.5 x 720 / 60 = 6 per second, paid 20 at a time and not recorded.
    std::vector<int> payments;
    Connection c = gm->OnCashChanged.Add([&](int, int change) { payments.push_back(change); });
    Run(10.f);
    EXPECT_EQ(gm->Cash() - before, 60);
    EXPECT_EQ(payments, (std::vector<int>{20, 20, 20}));
    // The total is still 600 + 120 + 999 = 1719. If the 60 paid in were recorded, this income
    // would raise the very rates it is worked out from.
    EXPECT_EQ(gm->CalculatePastEarnings(60, EarningType::All, -1), 1719);
    // Frozen, nothing accrues.
    gm->FreezeAndMuteGame(true, true, FreezeReason::Pause);
    Run(10.f);
    EXPECT_EQ(gm->Cash() - before, 60);
}

// ---- offline earnings ---------------------------------------------------------------------------

struct FakeOffer : Component, IRewardedOffer {
    std::vector<std::pair<int, std::string>> offers;
    // Kept for the test to call in the player's place: true accepts the offer and false turns it
    // down. It is empty until an offer has been shown.
    std::function<void(bool)> answer;
    bool lockPlayer = false;
    void ShowOffer(int amount, const std::string& placement, bool, bool lock, std::function<void(bool)> a) override {
        offers.emplace_back(amount, placement);
        lockPlayer = lock;
        answer = std::move(a);
    }
};

// A started manager with the offline tuning given (minutes, minutes, factor) and a welcome-back prompt.
class OfflineTest : public WalletTest {
protected:
    // The tuning is written after Start into the config object that the manager shares, so it
    // takes effect at the next check. The returned offer is a component of the popup object in the
    // world and is not the caller's to delete.
    FakeOffer* StartWithWelcomeBack(float minDelay, float maxDuration, float factor) {
        Start();
        config->_minIdleEarnDelay = minDelay;
        config->_maxIdleEarnDuration = maxDuration;
        config->_idleEarnFactor = factor;
        GameObject* popup = world.CreateObject("WelcomeBack");
        FakeOffer* offer = popup->AddComponent<FakeOffer>();
        gm->_welcomeBackPopup.reset(popup);
        return offer;
    }
};

struct OfflineCase {
    const char* lastSeen;  // nullptr: minutesAway before now; "" : no key stored
    double minutesAway;
    int rate;
    float coefficient;
    int offered;  // 0: no prompt
};

TEST_F(OfflineTest, OfflineRewardNeedsTheDelayAndMoreThanOneHundred) {
    // The reward is minutes x rate x 0.5 x coefficient, so 10 minutes at 40 offer 200. At 20 they
    // come to exactly 100, which is not enough for a prompt, and 10.01 minutes at 21 make 105.105,
    // rounded up to 106.
    FakeOffer* offer = StartWithWelcomeBack(5, 60, 0.5f);
    const OfflineCase cases[] = {
        {nullptr, 4.9, 1000, 1, 0},  // shorter than the delay
        {nullptr, 5.0, 1000, 1, 0},  // the delay must be exceeded
        {nullptr, 10, 40, 1, 200},
        {nullptr, 10, 20, 1, 0},     // exactly 100
        {nullptr, 10, 21, 1, 105},
        {nullptr, 10.01, 21, 1, 106},  // rounded up
        {nullptr, 90, 100, 1, 3000},   // the absence counts up to 60 minutes
        {nullptr, 10, 100, 2, 1000},   // WelcomeBackCoefficient
        {nullptr, 600, 2147483647, 1, 2147483647},  // clamped
        {"", 600, 1000, 1, 0},            // never seen
        {"yesterday", 600, 1000, 1, 0},   // not a binary date
    };
    for (const OfflineCase& c : cases) {
        SCOPED_TRACE(c.minutesAway);
        // The offer before is answered and gone: the next one opens a moment later.
        if (offer->answer) {
            // The callback is taken out before it is called, so that a later case without an offer
            // does not answer the same one again.
            std::exchange(offer->answer, nullptr)(false);
            Run(PromptQueue::Gap + 0.1f);
        }
        offer->offers.clear();
        remote->values["WelcomeBackCoefficient"] = std::to_string(c.coefficient);
        // The stamp is computed here, after the wait above has run, so that wait does not lengthen
        // the absence under test.
        if (!c.lastSeen)
            PlayerPrefs::SetString(GameManager::LastSeenKey,
                                   (DateTime::Now() - TimeSpan::FromSeconds(c.minutesAway * 60)).ToBinaryText());
        else if (*c.lastSeen)
            PlayerPrefs::SetString(GameManager::LastSeenKey, c.lastSeen);
        else
            PlayerPrefs::DeleteKey(GameManager::LastSeenKey);
        PlayerPrefs::SetInt(GameManager::LastMinutelyEarnings, c.rate);
        gm->CheckOfflineEarnings();
        if (c.offered == 0) {
            EXPECT_TRUE(offer->offers.empty());
        } else {
            ASSERT_EQ(offer->offers.size(), 1u);
            EXPECT_EQ(offer->offers[0], std::make_pair(c.offered, std::string("welcome_back_rewarded")));
            EXPECT_TRUE(offer->lockPlayer);
        }
    }
}

TEST_F(OfflineTest, WelcomeBackAnswerPaysOrIsRejected) {
    FakeOffer* offer = StartWithWelcomeBack(1, 60, 1);
    // 10 minutes at 50 a minute with a factor of 1 offer 500; the absence is within the limit of
    // 60 minutes.
    PlayerPrefs::SetInt(GameManager::LastMinutelyEarnings, 50);
    PlayerPrefs::SetString(GameManager::LastSeenKey, (DateTime::Now() - TimeSpan::FromMinutes(10)).ToBinaryText());

    gm->CheckOfflineEarnings();
    ASSERT_TRUE(offer->answer);
    offer->answer(false);
    EXPECT_EQ(gm->Cash(), 0);
    ASSERT_EQ(analytics->Count("IdleMoneyRewardRejected"), 1);
    EXPECT_EQ(*analytics->events.back().Parameters->Find("amount"), "500");

    gm->CheckOfflineEarnings();
    offer->answer(true);
    EXPECT_EQ(gm->Cash(), 500);
    // An accepted reward also enters the earnings record, under the Offline type.
    EXPECT_EQ(gm->CalculatePastEarnings(60, EarningType::Offline, -1), 500);
    ASSERT_EQ(analytics->Count("IdleMoneyRewardCollected"), 1);
    EXPECT_EQ(*analytics->events.back().Parameters->Find("amount"), "500");
}

// The pause's own save stamps the last-seen time; the resume's save must not move the absence's start.
TEST_F(OfflineTest, AResumeOffersTheEarningsOfTheTimeSinceThePause) {
    FakeOffer* offer = StartWithWelcomeBack(5, 120, 1);
    // The floor's stored best is set and not LastMinutelyEarnings, because a save writes that key
    // anew from the passive income and would replace a value put there directly.
    PlayerPrefs::SetInt("floor0-passive-income", 50);  // the best automated rate, saved with every save
    ASSERT_TRUE(gm->initialized());
    struct Case {
        double minutesAway;
        int offered;  // 0: no prompt
    };
    // 3 minutes are under the delay of 5, while 60 minutes at 50 a minute give 3000, within the
    // limit of 120.
    for (const Case& c : {Case{3, 0}, Case{60, 3000}}) {
        SCOPED_TRACE(c.minutesAway);
        // The offer before is answered and gone: the next one opens a moment later.
        if (offer->answer) {
            std::exchange(offer->answer, nullptr)(false);
            Run(PromptQueue::Gap + 0.1f);
        }
        offer->offers.clear();
        world.SendApplicationPause(true);
        clock->Advance(TimeSpan::FromMinutes(c.minutesAway));  // a paused app runs no frames
        world.SendApplicationPause(false);
        Run(1.9f);
        EXPECT_TRUE(offer->offers.empty()) << "the check comes 2 s after the resume";
        Run(0.2f);
        if (c.offered == 0) {
            EXPECT_TRUE(offer->offers.empty());
        } else {
            ASSERT_EQ(offer->offers.size(), 1u);
            // The 2 s between the resume and the check count too: at 50 a minute, under 2 more.
            EXPECT_GE(offer->offers[0].first, c.offered);
            EXPECT_LE(offer->offers[0].first, c.offered + 2);
        }
    }
}

TEST_F(WalletTest, SaveStoresTheRateTheNextLaunchPaysFrom) {
    Start();
    // One automated payment feeds both figures below: 240 in the wallet and 240 a minute as the
    // passive rate.
    gm->EarnMoney(240, 1, EarningType::Customer | EarningType::Automated, Vec3{}, 0);
    gm->SaveState();
    EXPECT_EQ(PlayerPrefs::GetInt(GameManager::LastMinutelyEarnings, 0), 240);
    // The wallet cannot hold -1, so this default shows a missing key, which 0 would not.
    EXPECT_EQ(PlayerPrefs::GetInt("money", -1), 240);
    EXPECT_TRUE(PlayerPrefs::HasKey(GameManager::LastSeenKey));
}

}  // namespace

namespace {
// A wallet saved as another type is read as the number it holds, and the first save writes that number
// back as an int; only a value that is no number is lost, and the log says so.
struct StoredMoneyCase {
    // Becomes the last part of the test's name, so it may hold letters, digits and underscores but
    // no spaces.
    const char* name;
    std::function<void()> store;
    int cash;
    const char* line;  // empty: no wallet line
};

class StoredMoneyTest : public wallet_test::WalletTest, public ::testing::WithParamInterface<StoredMoneyCase> {};

TEST_P(StoredMoneyTest, ReadsAsTheNumberItHoldsAndIsSavedBackAsAnInt) {
    const StoredMoneyCase& c = GetParam();
    // The preference has to be in place before Start, since the manager reads the wallet while it
    // starts up.
    c.store();
    Start();
    EXPECT_EQ(gm->Cash(), c.cash);
    const std::vector<std::string> lines = LinesStartingWith("[WALLET]");
    EXPECT_EQ(lines, *c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{});
    EXPECT_TRUE(LinesStartingWith("[PREFS] \"money\"").empty()) << "no line that the stored value is kept";
    // Saved without any cash change in between, so the save itself must turn the stored value into
    // an int.
    gm->SaveState();
    EXPECT_EQ(PlayerPrefs::GetInt("money", -1), c.cash);
    EXPECT_EQ(world.SummaryValues().at("game.savedMoney"), std::to_string(c.cash));
}

// Fractions are cut off, not rounded: 1234.75 reads as 1234. A value too large for an int becomes
// the largest int, as 3e9 is above 2147483647. Text in exponent form counts as a number, so "1e3"
// is 1000 and logs nothing.
INSTANTIATE_TEST_SUITE_P(
    Wallet, StoredMoneyTest,
    ::testing::Values(
        StoredMoneyCase{"Int", [] { PlayerPrefs::SetInt("money", 1234); }, 1234, ""},
        StoredMoneyCase{"WholeFloat", [] { PlayerPrefs::SetFloat("money", 4096.f); }, 4096, ""},
        StoredMoneyCase{"FractionalFloat", [] { PlayerPrefs::SetFloat("money", 1234.75f); }, 1234,
                        "[WALLET] Stored cash \"1234.75\" is not a whole number; reading it as 1234"},
        StoredMoneyCase{"FloatPastTheIntRange", [] { PlayerPrefs::SetFloat("money", 3e9f); }, 2147483647,
                        "[WALLET] Stored cash \"3e+09\" is past the int range; reading it as 2147483647"},
        StoredMoneyCase{"WholeNumberText", [] { PlayerPrefs::SetString("money", "1e3"); }, 1000, ""},
        StoredMoneyCase{"NumberText", [] { PlayerPrefs::SetString("money", "812.5"); }, 812,
                        "[WALLET] Stored cash \"812.5\" is not a whole number; reading it as 812"},
        StoredMoneyCase{"WordText", [] { PlayerPrefs::SetString("money", "lots"); }, 0,
                        "[WALLET] Stored cash \"lots\" is not a number; starting from 0, and the next save writes over it"}),
    [](const auto& info) { return std::string(info.param.name); });
}  // namespace

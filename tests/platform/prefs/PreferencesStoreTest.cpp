// The store contract, run against the in-memory store, the SQLite store as it stands in memory, and
// the SQLite store after a save and a reopen (so every case also checks what the file keeps).
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>

#include "PrefsTestSupport.h"
#include "platform/runtime/MemoryPreferences.h"
#include "platform/runtime/SqlitePreferences.h"

using namespace engine;
using namespace std::string_literals;

namespace {

// Every test body runs once per kind. SqliteReopened differs from Sqlite only in seen(), where it
// saves and reads the file back.
enum class Kind { Memory, Sqlite, SqliteReopened };

const char* nameOf(Kind k) {
    switch (k) {
        case Kind::Memory: return "Memory";
        case Kind::Sqlite: return "Sqlite";
        default: return "SqliteReopened";
    }
}
// GoogleTest finds this by argument-dependent lookup and uses it to show a parameter by name in
// its messages.
void PrintTo(Kind k, std::ostream* os) { *os << nameOf(k); }

// Test bodies write through store_ and check through the reference seen() returns. For
// SqliteReopened each call of seen() destroys the store and makes another, so a reference from an
// earlier call dangles: after calling seen() again, use only the new one.
class PreferencesStoreTest : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override { store_ = make(); }

    // The path is the same on every call, so a second SQLite store made in one test opens the file
    // the first one saved.
    std::unique_ptr<PreferencesStore> make() {
        if (GetParam() == Kind::Memory) return std::make_unique<MemoryPreferences>();
        return std::make_unique<SqlitePreferences>(dir_ / "prefs.sqlite");
    }

    // The store as a later reader sees it: for the reopened kind, saved and read back from the file.
    PreferencesStore& seen() {
        if (GetParam() == Kind::SqliteReopened) {
            EXPECT_TRUE(store_->Save());
            // The old store is destroyed before the new one is made, so the two do not share the
            // file at any moment, and what the new one answers has to come from the file.
            store_.reset();
            store_ = make();
        }
        return *store_;
    }

    // Declared before store_ and so destroyed after it: the store is gone before its directory is.
    prefs_test::TempDir dir_;
    std::unique_ptr<PreferencesStore> store_;
};

// The generator's result ends the test's name, as in
// Stores/PreferencesStoreTest.StoresEachTypeExactly/Sqlite, so it must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Stores, PreferencesStoreTest,
                         ::testing::Values(Kind::Memory, Kind::Sqlite, Kind::SqliteReopened),
                         [](const auto& info) { return std::string(nameOf(info.param)); });

// Picks the setter by the alternative v holds, so the key is stored with that type. What is
// neither int nor float is taken as text, and std::get would throw if it were something else.
void set(PreferencesStore& s, const std::string& key, const PreferenceValue& v) {
    if (auto* i = std::get_if<int>(&v)) s.SetInt(key, *i);
    else if (auto* f = std::get_if<float>(&v)) s.SetFloat(key, *f);
    else s.SetString(key, std::get<std::string>(v));
}

// Compares floats by bits, so NaN and the sign of zero count.
void expectStored(PreferencesStore& s, const std::string& key, const PreferenceValue& v) {
    SCOPED_TRACE("key \"" + key + "\"");
    EXPECT_TRUE(s.HasKey(key));
    if (auto* i = std::get_if<int>(&v)) {
        // The default has to differ from the expected value, or a read that found nothing would
        // pass: it is 77, or 78 when 77 itself is stored.
        EXPECT_EQ(s.GetInt(key, *i == 77 ? 78 : 77), *i);
    } else if (auto* f = std::get_if<float>(&v)) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(s.GetFloat(key, 77.f)), std::bit_cast<std::uint32_t>(*f))
            << "got " << s.GetFloat(key, 77.f) << ", want " << *f;
    } else {
        EXPECT_EQ(s.GetString(key, "<default>"), std::get<std::string>(v));
    }
}

struct Entry {
    std::string key;
    PreferenceValue value;
};

// The numbers sit at the edges of their types: the int limits, the smallest denormal and the
// largest float, both infinities, NaN and negative zero. The s suffix matters for "a\0b"s, which
// keeps all three characters where a plain literal would become a string ending at the nul.
const std::vector<Entry>& typedEntries() {
    static const std::vector<Entry> entries = {
        {"money", 1250},
        {"zero", 0},
        {"negative", -42},
        {"intMin", INT_MIN},
        {"intMax", INT_MAX},
        {"volume", 0.75f},
        {"pi", 3.14159274f},
        {"negZero", -0.0f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"huge", std::numeric_limits<float>::max()},
        {"inf", std::numeric_limits<float>::infinity()},
        {"negInf", -std::numeric_limits<float>::infinity()},
        {"nan", std::numeric_limits<float>::quiet_NaN()},
        {"empty", ""s},
        {"name", "Player One"s},
        {"chinese", "钱不够!"s},
        {"mixed", "游戏结束 ! FREE EVENT! 免费 😀"s},
        {"json", R"({"quests":[{"id":"q1","done":true}],"note":"a \"quoted\" text"})"s},
        {"nul inside", "a\0b"s},
        {"", "the empty key"s},
        {"钱_Gold", 3},
        {"Idle_7_remaining", 12.5f},
    };
    return entries;
}

TEST_P(PreferencesStoreTest, StoresEachTypeExactly) {
    // All entries are written before the first is read, so a key that overwrote another would
    // show.
    for (auto& e : typedEntries()) set(*store_, e.key, e.value);
    PreferencesStore& s = seen();
    for (auto& e : typedEntries()) expectStored(s, e.key, e.value);
}

TEST_P(PreferencesStoreTest, MissingKeyAnswersTheDefault) {
    store_->SetInt("present", 1);
    PreferencesStore& s = seen();
    EXPECT_FALSE(s.HasKey("absent"));
    EXPECT_EQ(s.GetInt("absent", 7), 7);
    EXPECT_EQ(s.GetFloat("absent", 2.5f), 2.5f);
    EXPECT_EQ(s.GetString("absent", "fallback"), "fallback");
    EXPECT_FALSE(s.HasKey("Present")) << "keys are case-sensitive";
}

// A save written by another version or by hand may hold a key in another type: exact conversions are
// read, anything else answers the default and leaves the stored value for the game to write over.
TEST_P(PreferencesStoreTest, ReadingAnotherTypeConvertsWhereExactElseAnswersTheDefault) {
    store_->SetString("money", "105553");
    store_->SetString("negative", "-12");
    store_->SetString("whole text", "7.0");
    store_->SetString("fraction text", "7.5");
    store_->SetString("word", "lots");
    store_->SetString("nan", "nan");
    // Numeric text, but above INT_MAX (2147483647), so it has no int value; 5e9f below is past the
    // limit in the same way.
    store_->SetString("huge", "3000000000");
    store_->SetFloat("level", 3.f);
    store_->SetFloat("half", 2.5f);
    store_->SetFloat("big float", 5e9f);
    store_->SetInt("count", 5);
    store_->SetFloat("ratio", 0.25f);
    PreferencesStore& s = seen();
    struct IntCase {
        const char* key;
        int expected;
    };
    // None of the stored values converts to -1, so a -1 here means the default was answered. "7.0"
    // gives 7 because nothing is lost, while "7.5" and 2.5f have a fraction and give -1.
    for (IntCase c : {IntCase{"money", 105553}, IntCase{"negative", -12}, IntCase{"whole text", 7}, IntCase{"level", 3},
                      IntCase{"fraction text", -1}, IntCase{"word", -1}, IntCase{"nan", -1}, IntCase{"huge", -1},
                      IntCase{"half", -1}, IntCase{"big float", -1}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(s.GetInt(c.key, -1), c.expected);
    }
    EXPECT_EQ(s.GetFloat("count", 9.f), 5.f);
    EXPECT_EQ(s.GetFloat("fraction text", 9.f), 7.5f);
    EXPECT_EQ(s.GetFloat("word", 9.f), 9.f);
    // The text "nan" is not turned into a float NaN; it counts as no number and the default comes
    // back.
    EXPECT_EQ(s.GetFloat("nan", 9.f), 9.f);
    EXPECT_EQ(s.GetString("count", "d"), "5");
    EXPECT_EQ(s.GetString("ratio", "d"), "0.25");
    // The reads changed nothing that is stored.
    EXPECT_EQ(s.GetString("word", ""), "lots");
    EXPECT_EQ(s.GetFloat("half", 0.f), 2.5f);
    EXPECT_EQ(s.GetInt("count", 0), 5);
}

TEST_P(PreferencesStoreTest, SettingReplacesValueAndType) {
    struct Step {
        PreferenceValue first, second;
    };
    const std::vector<Step> steps = {
        {1, 2},
        {1, "one"s},
        {"text"s, 0.5f},
        {0.5f, 3},
        {0.0f, -0.0f},  // equal as floats, different as stored bits
        {"long text"s, ""s},
    };
    // One key per step, k0 to k5, so each replacement is checked apart from the others.
    for (std::size_t i = 0; i < steps.size(); ++i) set(*store_, "k" + std::to_string(i), steps[i].first);
    PreferencesStore& mid = seen();
    // The second values go in through mid, so for the reopened kind the first ones are already in
    // the file and have to be replaced there, not just in memory.
    for (std::size_t i = 0; i < steps.size(); ++i) set(mid, "k" + std::to_string(i), steps[i].second);
    PreferencesStore& s = seen();
    for (std::size_t i = 0; i < steps.size(); ++i) expectStored(s, "k" + std::to_string(i), steps[i].second);
    EXPECT_EQ(s.GetInt("k1", -1), -1) << "an int replaced by text is gone as an int";
}

TEST_P(PreferencesStoreTest, DeleteKeyAndDeleteAll) {
    store_->SetInt("a", 1);
    store_->SetFloat("b", 2.f);
    store_->SetString("c", "3");
    PreferencesStore& first = seen();
    first.DeleteKey("b");
    // Deleting a key that was never stored must leave the others alone; a and c are checked below.
    first.DeleteKey("never set");
    PreferencesStore& afterDelete = seen();
    EXPECT_TRUE(afterDelete.HasKey("a"));
    EXPECT_FALSE(afterDelete.HasKey("b"));
    EXPECT_EQ(afterDelete.GetFloat("b", -1.f), -1.f);
    EXPECT_TRUE(afterDelete.HasKey("c"));

    // For the reopened kind the wipe and the two sets after it reach the file in a single Save, so
    // their order has to survive: a must come back as 10, neither its old 1 nor missing.
    afterDelete.DeleteAll();
    afterDelete.SetInt("a", 10);  // set again after the wipe
    afterDelete.SetInt("fresh", 4);
    PreferencesStore& afterWipe = seen();
    EXPECT_EQ(afterWipe.GetInt("a", 0), 10);
    EXPECT_EQ(afterWipe.GetInt("fresh", 0), 4);
    EXPECT_FALSE(afterWipe.HasKey("c"));
}

TEST_P(PreferencesStoreTest, DeletedKeySetAgainKeepsTheNewValue) {
    store_->SetInt("a", 1);
    PreferencesStore& s1 = seen();
    // The delete and the new set fall between two saves, so the delete must not win when they are
    // written; the key also changes from int to text.
    s1.DeleteKey("a");
    s1.SetString("a", "back");
    PreferencesStore& s2 = seen();
    EXPECT_EQ(s2.GetString("a", ""), "back");
}

}  // namespace

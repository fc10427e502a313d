/*
 * Checks the static preference calls against the store behind them: the one given to SetStore, or
 * an in-memory one when none is set. That store outlives a single test, so the fixture clears it
 * after each one; without this, keys and save counts would leak into the next test. Several tests
 * keep their own pointer to the store, or open its file again, to see past the static calls to
 * what was really kept.
 */
#include <gtest/gtest.h>

#include "PrefsTestSupport.h"
#include "platform/runtime/MemoryPreferences.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/SqlitePreferences.h"

using namespace engine;

namespace {

class PlayerPrefsTest : public ::testing::Test {
protected:
    void TearDown() override { PlayerPrefs::SetStore(nullptr); }
};

TEST_F(PlayerPrefsTest, WorksWithoutSetUpOnAnInMemoryStore) {
    PlayerPrefs::SetInt("money", 5);
    EXPECT_EQ(PlayerPrefs::GetInt("money"), 5);
    auto* memory = dynamic_cast<MemoryPreferences*>(PlayerPrefs::Store().get());
    ASSERT_NE(memory, nullptr);
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(memory->saveCount(), 2);
}

TEST_F(PlayerPrefsTest, DefaultsMatchTheEngine) {
    EXPECT_EQ(PlayerPrefs::GetInt("absent"), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("absent"), 0.f);
    EXPECT_EQ(PlayerPrefs::GetString("absent"), "");
}

TEST_F(PlayerPrefsTest, CallsGoToTheStoreSet) {
    auto store = std::make_shared<MemoryPreferences>();
    PlayerPrefs::SetStore(store);
    PlayerPrefs::SetInt("i", 1);
    PlayerPrefs::SetFloat("f", 1.5f);
    PlayerPrefs::SetString("s", "免费");
    EXPECT_EQ(store->GetInt("i", 0), 1);
    EXPECT_EQ(store->GetFloat("f", 0.f), 1.5f);
    EXPECT_EQ(store->GetString("s", ""), "免费");
    EXPECT_TRUE(PlayerPrefs::HasKey("s"));
    PlayerPrefs::DeleteKey("s");
    EXPECT_FALSE(store->HasKey("s"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(store->HasKey("i"));
    PlayerPrefs::Save();
    EXPECT_EQ(store->saveCount(), 1);
    EXPECT_EQ(PlayerPrefs::Store(), store);
}

TEST_F(PlayerPrefsTest, ClearingTheStoreStartsAFreshOne) {
    auto store = std::make_shared<MemoryPreferences>();
    PlayerPrefs::SetStore(store);
    PlayerPrefs::SetInt("i", 1);
    PlayerPrefs::SetStore(nullptr);
    ASSERT_NE(PlayerPrefs::Store(), nullptr);
    // The test still holds the old store, so its address cannot be reused and a different pointer
    // proves a new object.
    EXPECT_NE(PlayerPrefs::Store(), store);
    EXPECT_FALSE(PlayerPrefs::HasKey("i"));
}

TEST_F(PlayerPrefsTest, SavesThroughAnSqliteStore) {
    prefs_test::TempDir dir;
    PlayerPrefs::SetStore(std::make_shared<SqlitePreferences>(dir / "prefs.sqlite"));
    PlayerPrefs::SetString("QuestData", R"({"q":[1,2]})");
    EXPECT_TRUE(PlayerPrefs::Save());
    // Lets go of the store before its file is opened a second time, and while dir still exists:
    // dir is destroyed at the end of this body, ahead of TearDown.
    PlayerPrefs::SetStore(nullptr);
    EXPECT_EQ(SqlitePreferences(dir / "prefs.sqlite").GetString("QuestData", ""), R"({"q":[1,2]})");
}

}  // namespace

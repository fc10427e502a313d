/*
 * Exercises the lookup that picks the game's data directory from an override and two environment
 * variables, and creates it. The override and the environment are process-wide, so the fixture
 * copies both variables before a test body runs, then puts them back and clears the override
 * afterwards. Cases write their paths with "$T", which is expanded to the fixture's temporary
 * directory, so the directories made stay out of the player's real home. A failed lookup is
 * checked by its empty result together with the line it logs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "PrefsTestSupport.h"
#include "platform/runtime/DataDirectory.h"
#include "platform/runtime/Log.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Saves and restores the variables the lookup reads.
class DataDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
            const char* v = std::getenv(name);
            // The value is copied because a later setenv or unsetenv may invalidate the pointer
            // getenv gave. A nullopt records a variable that was not set, so TearDown unsets it
            // again instead of leaving it empty.
            saved_.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
        }
    }
    void TearDown() override {
        for (auto& [name, value] : saved_) setEnv(name, value);
        DataDirectory::Set({});
    }
    static void setEnv(const std::string& name, const std::optional<std::string>& value) {
        if (value) ::setenv(name.c_str(), value->c_str(), 1);
        else ::unsetenv(name.c_str());
    }
    // "$T" stands for the temporary directory.
    std::optional<std::string> expand(const char* v) const {
        // Null stays nullopt, which setEnv turns into an unset variable, while "" comes back as an
        // empty string and is really set; the "empty xdg" case needs the two kept apart.
        if (!v) return std::nullopt;
        std::string s = v;
        if (auto at = s.find("$T"); at != std::string::npos) s.replace(at, 2, tmp_.path().string());
        return s;
    }

    prefs_test::TempDir tmp_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DataDirectoryTest, ResolvesInOrderAndCreatesTheDirectory) {
    struct Case {
        const char* name;
        const char* override;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"override wins", "$T/custom/dir", "$T/xdg", "$T/home", "$T/custom/dir"},
        {"xdg", nullptr, "$T/xdg", "$T/home", "$T/xdg/gorvenna"},
        {"home without xdg", nullptr, nullptr, "$T/home", "$T/home/.local/share/gorvenna"},
        {"empty xdg is unset", nullptr, "", "$T/home", "$T/home/.local/share/gorvenna"},
        {"relative xdg is ignored", nullptr, "rel/xdg", "$T/home", "$T/home/.local/share/gorvenna"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty path takes away the override left by the case before; otherwise custom/dir from
        // the first case would win all the later ones.
        DataDirectory::Set(c.override ? fs::path(*expand(c.override)) : fs::path());
        setEnv("XDG_DATA_HOME", expand(c.xdg));
        setEnv("HOME", expand(c.home));
        std::optional<fs::path> got = DataDirectory::Get();
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, fs::path(*expand(c.expected)));
        EXPECT_TRUE(fs::is_directory(*got));
        EXPECT_EQ(DataDirectory::Get(), got) << "an existing directory is fine";
    }
    EXPECT_FALSE(fs::exists("rel")) << "nothing created relative to the working directory";
}

TEST_F(DataDirectoryTest, NoEnvironmentIsAnError) {
    setEnv("XDG_DATA_HOME", std::nullopt);
    setEnv("HOME", std::nullopt);
    LogCapture log;
    EXPECT_FALSE(DataDirectory::Get().has_value());
    EXPECT_TRUE(log.containsSubstring("No data directory"));
}

TEST_F(DataDirectoryTest, PathThatCannotBeCreatedIsAnError) {
    prefs_test::writeBytes(tmp_ / "file", "in the way");
    // The first path is itself a regular file and the second needs that file as its parent, so
    // neither can become a directory.
    for (fs::path blocked : {tmp_ / "file", tmp_ / "file" / "sub"}) {
        SCOPED_TRACE(blocked.string());
        DataDirectory::Set(blocked);
        LogCapture log;
        EXPECT_FALSE(DataDirectory::Get().has_value());
        EXPECT_TRUE(log.containsSubstring("Cannot create data directory \"" + blocked.string() + "\""))
            << ::testing::PrintToString(log.texts());
    }
    EXPECT_EQ(prefs_test::readBytes(tmp_ / "file"), "in the way");
}

}  // namespace

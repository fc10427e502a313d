// A save that is there but cannot be opened is not a damaged one: it is neither read nor touched, and the
// store says why, so the launch can stop instead of playing a stored game as a new player's. Only what
// SQLite finds damaged is moved aside, and its journal goes with it.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "PrefsTestSupport.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/SqlitePreferences.h"

using namespace engine;
using prefs_test::RawDb;
using prefs_test::readBytes;
using prefs_test::writeBytes;
namespace fs = std::filesystem;

namespace {

// Every entry under a folder: its kind, a link's target, a file's bytes and mode.
std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path& p = it->path();
        struct stat st {};
        ::lstat(p.c_str(), &st);
        std::string what = std::to_string(st.st_mode);
        if (S_ISLNK(st.st_mode)) what += " -> " + fs::read_symlink(p).string();
        if (S_ISREG(st.st_mode)) what += " " + readBytes(p);
        out[fs::relative(p, root).string()] = what;
    }
    return out;
}

class SaveThatCannotBeOpenedTest : public ::testing::Test {
protected:
    SaveThatCannotBeOpenedTest() {
        fs::create_directories(data_);
        SqlitePreferences p(save_);
        p.SetInt("money", 4321);
        EXPECT_TRUE(p.Save());
    }

    // A save left half-written by a writer killed mid-transaction, which only its journal can put right.
    void crashMidSave() {
        {
            SqlitePreferences p(save_);
            for (int i = 0; i < 300; ++i) p.SetString("key" + std::to_string(i), std::string(200, 'o'));
            ASSERT_TRUE(p.Save());
        }
        prefs_test::killWriterMidTransaction(save_);
        ASSERT_TRUE(fs::exists(journal_));
    }

    // The store opened on the save refuses it: not open, the reason given and logged, nothing changed.
    void expectRefusedUntouched(const std::string& reasonPart) {
        const auto before = snapshot(dir_.path());
        LogCapture log;
        {
            SqlitePreferences p(save_);
            EXPECT_FALSE(p.isOpen());
            EXPECT_FALSE(p.heldByAnotherProgram());
            EXPECT_TRUE(p.movedAsideTo().empty());
            EXPECT_NE(p.cannotOpenReason().find(reasonPart), std::string::npos) << p.cannotOpenReason();
            EXPECT_TRUE(log.containsSubstring("[PREFS] Cannot open preferences file \"" + save_.string() + "\" (" +
                                              p.cannotOpenReason() + "); none of its values are read"))
                << ::testing::PrintToString(log.texts());
            p.SetInt("money", 0);
            EXPECT_FALSE(p.Save());
        }
        EXPECT_EQ(snapshot(dir_.path()), before) << "something was moved, made or written";
    }

    prefs_test::TempDir dir_;
    fs::path data_ = dir_ / "data";
    fs::path save_ = data_ / "preferences.sqlite";
    fs::path journal_ = data_ / "preferences.sqlite-journal";
};

// Things at the save's name or its journal's that SQLite must never be handed.
struct Obstacle {
    const char* name;
    std::function<void(const fs::path& dir, const fs::path& save, const fs::path& journal)> make;
    const char* reason;
};

void PrintTo(const Obstacle& o, std::ostream* os) { *os << o.name; }

class ObstacleTest : public SaveThatCannotBeOpenedTest, public ::testing::WithParamInterface<Obstacle> {};

INSTANTIATE_TEST_SUITE_P(
    Paths, ObstacleTest,
    ::testing::Values(
        // A drive not mounted yet: the save is missing for now, not new, and nothing is made through the link.
        Obstacle{"SaveLinkedIntoAMissingFolder",
                 [](const fs::path& dir, const fs::path& save, const fs::path&) {
                     fs::remove(save);
                     fs::create_symlink(dir / "drive" / "preferences.sqlite", save);
                 },
                 "it is a symbolic link to \""},
        Obstacle{"SaveLinkedToAMissingFile",
                 [](const fs::path& dir, const fs::path& save, const fs::path&) {
                     fs::remove(save);
                     fs::create_directories(dir / "drive");
                     fs::create_symlink(dir / "drive" / "preferences.sqlite", save);
                 },
                 "preferences.sqlite\", which is not there"},
        Obstacle{"FolderAtTheSave",
                 [](const fs::path&, const fs::path& save, const fs::path&) {
                     fs::remove(save);
                     fs::create_directories(save / "inside");
                 },
                 "it is a directory, not a file"},
        Obstacle{"PipeAtTheSave",
                 [](const fs::path&, const fs::path& save, const fs::path&) {
                     fs::remove(save);
                     ASSERT_EQ(::mkfifo(save.c_str(), 0644), 0);
                 },
                 "it is a named pipe, not a file"},
        Obstacle{"PipeAtTheJournal",
                 [](const fs::path&, const fs::path&, const fs::path& journal) {
                     ASSERT_EQ(::mkfifo(journal.c_str(), 0644), 0);
                 },
                 "-journal\" is a named pipe, not a file of its own"},
        Obstacle{"FolderAtTheJournal",
                 [](const fs::path&, const fs::path&, const fs::path& journal) {
                     fs::create_directories(journal / "inside");
                 },
                 "-journal\" is a directory, not a file of its own"},
        Obstacle{"LinkToAFileAtTheJournal",
                 [](const fs::path& dir, const fs::path&, const fs::path& journal) {
                     writeBytes(dir / "notes.txt", "the player's notes");
                     fs::create_symlink(dir / "notes.txt", journal);
                 },
                 "-journal\" is a symbolic link, not a file of its own"},
        Obstacle{"DanglingLinkAtTheJournal",
                 [](const fs::path& dir, const fs::path&, const fs::path& journal) {
                     fs::create_symlink(dir / "nowhere", journal);
                 },
                 "-journal\" is a symbolic link, not a file of its own"},
        Obstacle{"SecondNameOfAFileAtTheJournal",
                 [](const fs::path& dir, const fs::path&, const fs::path& journal) {
                     writeBytes(dir / "notes.txt", "the player's notes");
                     fs::create_hard_link(dir / "notes.txt", journal);
                 },
                 "-journal\" is a file with other hard links, not a file of its own"},
        // A linked save keeps its journal beside the file the link names, where SQLite looks for it.
        Obstacle{"PipeAtALinkedSavesJournal",
                 [](const fs::path& dir, const fs::path& save, const fs::path&) {
                     fs::create_directories(dir / "drive");
                     fs::rename(save, dir / "drive" / "preferences.sqlite");
                     fs::create_symlink(dir / "drive" / "preferences.sqlite", save);
                     const fs::path journal = dir / "drive" / "preferences.sqlite-journal";
                     ASSERT_EQ(::mkfifo(journal.c_str(), 0644), 0);
                 },
                 "drive/preferences.sqlite-journal\" is a named pipe, not a file of its own"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(ObstacleTest, IsRefusedWithNothingMovedMadeOrWritten) {
    GetParam().make(dir_.path(), save_, journal_);
    ASSERT_FALSE(HasFatalFailure());
    expectRefusedUntouched(GetParam().reason);
}

TEST_F(SaveThatCannotBeOpenedTest, ALinkedSaveOpensAndSavesThroughTheLink) {
    const fs::path drive = dir_ / "drive";
    fs::create_directories(drive);
    fs::rename(save_, drive / "preferences.sqlite");
    fs::create_symlink(drive / "preferences.sqlite", save_);
    {
        SqlitePreferences p(save_);
        EXPECT_TRUE(p.cannotOpenReason().empty()) << p.cannotOpenReason();
        EXPECT_EQ(p.GetInt("money", 0), 4321);
        p.SetInt("money", 5000);
        EXPECT_TRUE(p.Save());
    }
    EXPECT_TRUE(fs::is_symlink(save_));
    EXPECT_EQ(RawDb(drive / "preferences.sqlite").scalar("SELECT ival FROM prefs WHERE key = 'money'"), "5000");
}

// Root reads and writes any file, so these are shown as an ordinary player in the headless runs.
TEST_F(SaveThatCannotBeOpenedTest, ASaveThePlayerMayNotReadIsRefused) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may read any save; the headless run shows it as an ordinary user";
    ::chmod(save_.c_str(), 0);
    expectRefusedUntouched("Permission denied");
    ::chmod(save_.c_str(), 0644);
    EXPECT_EQ(SqlitePreferences(save_).GetInt("money", 0), 4321);
}

TEST_F(SaveThatCannotBeOpenedTest, AHotJournalThePlayerMayNotReadIsRefused) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may read any journal; the headless run shows it as an ordinary user";
    crashMidSave();
    ASSERT_FALSE(HasFatalFailure());
    ::chmod(journal_.c_str(), 0);
    expectRefusedUntouched("its journal \"" + journal_.string() + "\" cannot be opened (Permission denied)");
    // Readable again, the journal rolls the half-written save back.
    ::chmod(journal_.c_str(), 0644);
    SqlitePreferences p(save_);
    EXPECT_EQ(p.GetString("key7", ""), std::string(200, 'o'));
    EXPECT_FALSE(fs::exists(journal_));
}

// A damaged save keeps its journal: left behind, the new save would take it for its own and drop it.
TEST_F(SaveThatCannotBeOpenedTest, ADamagedSaveIsMovedAsideWithItsJournal) {
    std::string bytes = readBytes(save_);
    for (std::size_t i = 0; i < 100; ++i) bytes[i] = static_cast<char>('x' + i % 3);
    writeBytes(save_, bytes);
    // Not hot (its header is zeroed), so SQLite leaves it where it is when it finds the save damaged.
    const std::string journalBytes = std::string(512, '\0') + "pages of an earlier save";
    writeBytes(journal_, journalBytes);

    LogCapture log;
    SqlitePreferences p(save_);
    ASSERT_FALSE(p.movedAsideTo().empty()) << ::testing::PrintToString(log.texts());
    EXPECT_EQ(readBytes(p.movedAsideTo()), bytes);
    EXPECT_EQ(readBytes(p.movedAsideTo().string() + "-journal"), journalBytes);
    EXPECT_FALSE(fs::exists(journal_));
    EXPECT_TRUE(p.isOpen());
    EXPECT_FALSE(p.HasKey("money"));
    p.SetInt("money", 7);
    EXPECT_TRUE(p.Save());
}

// A first launch stopped while it made the save leaves it empty with its journal: nothing was stored yet.
TEST_F(SaveThatCannotBeOpenedTest, AnEmptySaveWithItsJournalIsANewPlayers) {
    writeBytes(save_, "");
    writeBytes(journal_, std::string("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8) + std::string(504, '\0'));
    LogCapture log;
    {
        SqlitePreferences p(save_);
        EXPECT_TRUE(p.isOpen());
        EXPECT_TRUE(p.movedAsideTo().empty());
        EXPECT_TRUE(p.cannotOpenReason().empty());
        EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.texts());
        p.SetInt("money", 12);
        EXPECT_TRUE(p.Save());
    }
    EXPECT_EQ(fs::directory_iterator(data_)->path(), save_) << "no copy and no journal left";
    EXPECT_EQ(std::distance(fs::directory_iterator(data_), fs::directory_iterator()), 1);
    EXPECT_EQ(SqlitePreferences(save_).GetInt("money", 0), 12);
}

}  // namespace

// The log, the log before it and the analytics journal are written only when they are plain files of their
// own. Whatever else sits at their paths (a link to the save, to a file outside the data directory or to
// nothing, a second name of the save, a pipe, a folder) is left as it is, the save and the outside file
// keep their bytes, nothing is made through a dangling link, and the game says why once and plays on.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

#include "PrefsTestSupport.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/SessionLog.h"
#include "platform/vendors/AnalyticsBackend.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class FilesBesideTheSaveTest : public ::testing::Test {
protected:
    FilesBesideTheSaveTest() {
        fs::create_directories(data);
        fs::create_directories(outside.parent_path());
        prefs_test::writeBytes(save, "the player's progress");
        prefs_test::writeBytes(outside, "a file of the player's elsewhere");
    }
    ~FilesBesideTheSaveTest() override {
        Log::SetFile(-1);
        AnalyticsJournal::Close();
    }

    // The ways a path beside the save can be something other than a plain file of its own.
    struct Kind {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* what;
    };
    std::vector<Kind> kinds() const {
        return {
            {"link to the save", [this](const fs::path& p) { fs::create_symlink(save, p); }, "a symbolic link"},
            {"link outside", [this](const fs::path& p) { fs::create_symlink(outside, p); }, "a symbolic link"},
            {"dangling link", [this](const fs::path& p) { fs::create_symlink(dangling, p); }, "a symbolic link"},
            {"second name of the save", [this](const fs::path& p) { fs::create_hard_link(save, p); },
             "a file with other hard links"},
            {"second name of a file outside", [this](const fs::path& p) { fs::create_hard_link(outside, p); },
             "a file with other hard links"},
            {"named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "a named pipe"},
            {"folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }, "a directory"},
        };
    }

    // Nothing outside the data directory, nor the save, changed or was made.
    void ExpectUntouched() const {
        EXPECT_EQ(prefs_test::readBytes(save), "the player's progress");
        EXPECT_EQ(prefs_test::readBytes(outside), "a file of the player's elsewhere");
        EXPECT_FALSE(fs::exists(fs::symlink_status(dangling))) << "a dangling link made the file it names";
    }

    prefs_test::TempDir root;
    const fs::path data = root / "data";
    const fs::path save = data / "preferences.sqlite";
    const fs::path log = data / SessionLog::FileName;
    const fs::path previous = data / (std::string(SessionLog::FileName) + SessionLog::PreviousSuffix);
    const fs::path journal = data / AnalyticsJournal::FileName;
    const fs::path outside = root / "elsewhere" / "notes.txt";
    const fs::path dangling = root / "elsewhere" / "made-through-a-link";
};

// The fault this guards: a log that was the save's second name, beside a folder where the old log goes,
// was emptied when the rename failed, and the save with it.
TEST_F(FilesBesideTheSaveTest, ALogThatIsNotAFileOfItsOwnIsLeftAsItIsAndTheSessionLogsToStderrOnce) {
    for (const Kind& k : kinds()) {
        for (bool rotate : {true, false}) {
            SCOPED_TRACE(std::string(k.name) + (rotate ? ", rotating" : ", added to"));
            fs::create_directories(previous / "kept");  // the old log's place taken by a folder with something in it
            k.make(log);
            testing::internal::CaptureStderr();
            SessionLog::Open(data, rotate);
            Log::Info("a line of this session");
            const std::string err = testing::internal::GetCapturedStderr();
            const std::string why = "[DATA] Cannot open the log file \"" + log.string() + "\" (it is " + k.what +
                                    ", not a file of its own); this session logs to stderr only";
            EXPECT_EQ(occurrences(err, why), 1) << err;
            EXPECT_EQ(occurrences(err, "Cannot"), 1) << "said once, and nothing else is said: " << err;
            EXPECT_EQ(occurrences(err, "a line of this session"), 1) << err;
            ExpectUntouched();
            EXPECT_TRUE(fs::is_directory(previous / "kept"));
            Log::SetFile(-1);
            fs::remove_all(log);
            fs::remove_all(previous);
        }
    }
}

TEST_F(FilesBesideTheSaveTest, AnOldLogThatIsNotAFileOfItsOwnIsNotReplacedAndTheLogStartsAfreshInPlace) {
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.name);
        prefs_test::writeBytes(log, "the last session's lines\n");
        k.make(previous);
        testing::internal::CaptureStderr();
        SessionLog::Open(data, true);
        Log::Info("a line of this session");
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(occurrences(err, "[DATA] Cannot keep the previous log as \"" + previous.string() + "\" (it is " +
                                       k.what + ", not a file of its own); it is started afresh"),
                  1)
            << err;
        Log::SetFile(-1);
        const std::string written = prefs_test::readBytes(log);
        EXPECT_EQ(written.find("the last session's lines"), std::string::npos) << "the log was not started afresh";
        EXPECT_NE(written.find("a line of this session"), std::string::npos);
        ExpectUntouched();
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(previous)) && fs::hard_link_count(previous) == 1)
            << "the old log's place was taken";
        fs::remove_all(log);
        fs::remove_all(previous);
    }
}

TEST_F(FilesBesideTheSaveTest, APlainLogIsKeptAsTheOldOneAndALogAddedToIsNotMoved) {
    prefs_test::writeBytes(previous, "two sessions ago\n");
    prefs_test::writeBytes(log, "the last session\n");
    SessionLog::Open(data, true);
    Log::Info("this session");
    Log::SetFile(-1);
    EXPECT_EQ(prefs_test::readBytes(previous), "the last session\n");
    EXPECT_EQ(prefs_test::readBytes(log), "I this session\n");

    SessionLog::Open(data, false);  // without the data directory's lock
    Log::Info("an unlocked session");
    Log::SetFile(-1);
    EXPECT_EQ(prefs_test::readBytes(previous), "the last session\n");
    EXPECT_EQ(prefs_test::readBytes(log), "I this session\nI an unlocked session\n");
}

// On a full disk the log stayed empty and nothing said so, while the journal beside it did.
TEST_F(FilesBesideTheSaveTest, ALogThatCannotBeWrittenSaysSoOnceOnStderrAndTheSessionGoesOnThere) {
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    Log::SetStderr(false);  // said whatever stderr is set to take: the failing file cannot carry it
    LogCapture logged;
    testing::internal::CaptureStderr();
    Log::SetFile(full, "/dev/full");
    Log::Info("the first line");
    Log::SetStderr(true);
    Log::Info("the second line");
    Log::Warning("the third line");
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string why =
        "[DATA] Cannot write the log file \"/dev/full\" (No space left on device); this session logs to stderr only";
    EXPECT_EQ(occurrences(err, "E " + why + "\n"), 1) << err;
    EXPECT_EQ(occurrences(err, "Cannot"), 1) << err;
    EXPECT_EQ(occurrences(err, "I the second line\n") + occurrences(err, "W the third line\n"), 2) << err;
    EXPECT_EQ(logged.texts(), (std::vector<std::string>{"the first line", why, "the second line", "the third line"}));

    // The next log the game opens is written as usual.
    prefs_test::writeBytes(log, "");
    SessionLog::Open(data, false);
    Log::Info("written");
    Log::SetFile(-1);
    EXPECT_EQ(prefs_test::readBytes(log), "I written\n");
}

TEST_F(FilesBesideTheSaveTest, AJournalThatIsNotAFileOfItsOwnIsNotWrittenAndSaysWhyOnce) {
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.name);
        k.make(journal);
        LogCapture logged;
        EXPECT_FALSE(AnalyticsJournal::Open(journal));
        EXPECT_FALSE(AnalyticsJournal::IsOpen());
        AnalyticsJournal::Append("firebase", "NewSession", std::nullopt, std::nullopt);
        EXPECT_EQ(logged.texts(), std::vector<std::string>{"[VENDORS] Cannot open the analytics journal \"" +
                                                           journal.string() + "\" (it is " + k.what +
                                                           ", not a file of its own); events are not written to it"});
        ExpectUntouched();
        fs::remove_all(journal);
    }
    ASSERT_TRUE(AnalyticsJournal::Open(journal)) << "once the path is cleared the journal is made as usual";
    AnalyticsJournal::Append("firebase", "NewSession", std::nullopt, std::nullopt);
    AnalyticsJournal::Close();
    EXPECT_EQ(prefs_test::readBytes(journal),
              "{\"provider\":\"firebase\",\"event\":\"NewSession\",\"value\":null,\"parameters\":null}\n");
}

}  // namespace

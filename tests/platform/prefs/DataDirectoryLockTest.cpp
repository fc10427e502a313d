// One process per data directory: a second one is refused by name while the first lives, and the lock
// goes with the holder however it ends.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "PrefsTestSupport.h"
#include "platform/runtime/DataDirectoryLock.h"

using namespace engine;

namespace {

// A process that takes the lock on a directory and holds it until it is killed.
class Holder {
public:
    explicit Holder(const std::filesystem::path& dir) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            // As a separate launch would: the parent's lock came along with the fork, but is not this one's.
            DataDirectoryLock::Release();
            const char answer = DataDirectoryLock::Acquire(dir).status == DataDirectoryLock::Status::Held ? 'y' : 'n';
            (void)!::write(ready[1], &answer, 1);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char answer = 'n';
        if (pid_ > 0 && ::read(ready[0], &answer, 1) == 1) locked_ = answer == 'y';
        ::close(ready[0]);
    }
    ~Holder() { End(SIGTERM); }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;

    bool locked() const { return locked_; }
    pid_t pid() const { return pid_; }
    // Ends the holder with `signal` (SIGKILL: a crash) and waits for it.
    void End(int signal) {
        if (pid_ <= 0) return;
        ::kill(pid_, signal);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    bool locked_ = false;
};

class DataDirectoryLockTest : public ::testing::Test {
protected:
    // Takes the lock; true when it is held, with no warning to log.
    static bool Takes(const std::filesystem::path& dir) {
        const DataDirectoryLock::Outcome outcome = DataDirectoryLock::Acquire(dir);
        return outcome.status == DataDirectoryLock::Status::Held && outcome.message.empty();
    }
    ~DataDirectoryLockTest() override { DataDirectoryLock::Release(); }
    prefs_test::TempDir dir_;
};

TEST_F(DataDirectoryLockTest, ASecondProcessIsRefusedByNameUntilTheFirstEndsHoweverItEnds) {
    for (int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(signal == SIGKILL ? "killed" : "ended");
        Holder first(dir_.path());
        ASSERT_TRUE(first.locked());

        const DataDirectoryLock::Outcome refused = DataDirectoryLock::Acquire(dir_.path());
        ASSERT_EQ(refused.status, DataDirectoryLock::Status::Refused);
        EXPECT_NE(refused.message.find("\"" + dir_.path().string() + "\""), std::string::npos) << refused.message;
        EXPECT_NE(refused.message.find("process " + std::to_string(first.pid())), std::string::npos) << refused.message;
        EXPECT_FALSE(DataDirectoryLock::Held());

        first.End(signal);
        EXPECT_TRUE(Takes(dir_.path()));
        EXPECT_TRUE(DataDirectoryLock::Held());
        DataDirectoryLock::Release();
    }
}

// The file's text names the holder only when that process holds the lock: text left by an earlier game,
// or anything else, leaves the holder unnamed rather than naming a process that has nothing to do with it.
TEST_F(DataDirectoryLockTest, AProcessNamedByStaleTextIsNotTakenForTheHolder) {
    Holder first(dir_.path());
    ASSERT_TRUE(first.locked());
    for (const char* stale : {"1\n", "999999999\n", "not a number", ""}) {
        SCOPED_TRACE(stale);
        prefs_test::writeBytes(dir_ / DataDirectoryLock::FileName, stale);  // the held file, rewritten in place
        const DataDirectoryLock::Outcome refused = DataDirectoryLock::Acquire(dir_.path());
        ASSERT_EQ(refused.status, DataDirectoryLock::Status::Refused);
        EXPECT_EQ(refused.message, "the data directory \"" + dir_.path().string() +
                                       "\" is in use by an unknown process that holds its lock; close it first, or "
                                       "give this one another --data-dir");
    }
}

TEST_F(DataDirectoryLockTest, AProcessKeepsItsOwnLockAndLetsTheOldOneGoWhenItMoves) {
    prefs_test::TempDir other;
    ASSERT_TRUE(Takes(dir_.path()));
    EXPECT_TRUE(Takes(dir_.path())) << "a second launch step in one process";
    EXPECT_FALSE(Holder(dir_.path()).locked());

    ASSERT_TRUE(Takes(other.path()));
    EXPECT_TRUE(Holder(dir_.path()).locked()) << "the first directory is free again";
    EXPECT_FALSE(Holder(other.path()).locked());
}

TEST_F(DataDirectoryLockTest, ALockFileThatCannotBeMadeLeavesTheGameUnlockedWithAWarningToLog) {
    const std::filesystem::path missing = dir_ / "not-made";  // nowhere to put the lock file
    const DataDirectoryLock::Outcome outcome = DataDirectoryLock::Acquire(missing);
    EXPECT_EQ(outcome.status, DataDirectoryLock::Status::Unlocked);
    EXPECT_FALSE(DataDirectoryLock::Held());
    EXPECT_EQ(outcome.message.rfind("[DATA] Cannot create the lock file \"" + (missing / DataDirectoryLock::FileName).string() + "\"", 0), 0u)
        << outcome.message;
}

// Whatever sits at the lock's path that is not a file of its own is refused by name and left as it was:
// nothing is created, emptied or written through it.
TEST_F(DataDirectoryLockTest, ALinkOrAnythingButAFileOfItsOwnIsRefusedAndLeftUntouched) {
    namespace fs = std::filesystem;
    const fs::path lock = dir_ / DataDirectoryLock::FileName;
    const fs::path save = dir_ / "preferences.sqlite";
    const fs::path outside = dir_ / "outside" / "made-here";
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* what;
    };
    const Case cases[] = {
        {"link to the save", [&] { fs::create_symlink(save, lock); }, "a symbolic link"},
        {"dangling link", [&] { fs::create_symlink(outside, lock); }, "a symbolic link"},
        {"link to a directory", [&] { fs::create_directory_symlink(dir_.path(), lock); }, "a symbolic link"},
        {"directory", [&] { fs::create_directory(lock); }, "a directory"},
        {"named pipe", [&] { ASSERT_EQ(::mkfifo(lock.c_str(), 0644), 0); }, "a named pipe"},
        {"hard link to the save", [&] { fs::create_hard_link(save, lock); }, "a file with other hard links"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(outside.parent_path());
        prefs_test::writeBytes(save, "the player's progress");
        c.make();
        const DataDirectoryLock::Outcome outcome = DataDirectoryLock::Acquire(dir_.path());
        EXPECT_EQ(outcome.status, DataDirectoryLock::Status::Refused);
        EXPECT_EQ(outcome.message, "the lock file \"" + lock.string() + "\" is " + c.what +
                                       ", not a file of its own; the game writes nothing through it: remove it and start again");
        EXPECT_FALSE(DataDirectoryLock::Held());
        EXPECT_EQ(prefs_test::readBytes(save), "the player's progress");
        EXPECT_FALSE(fs::exists(outside)) << "a dangling link's target was made";
        fs::remove_all(lock);
        fs::remove_all(outside.parent_path());
    }
    EXPECT_TRUE(Takes(dir_.path())) << "once the path is cleared the lock file is made as usual";
    EXPECT_EQ(prefs_test::readBytes(lock), std::to_string(::getpid()) + "\n");
}

}  // namespace

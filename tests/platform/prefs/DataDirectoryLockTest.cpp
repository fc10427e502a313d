// One process per data directory: a second one is refused by name while the first lives, and the lock
// goes with the holder however it ends.
#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "PrefsTestSupport.h"
#include "platform/runtime/DataDirectoryLock.h"
#include "platform/runtime/Log.h"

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
            const char answer = DataDirectoryLock::Acquire(dir) ? 'n' : 'y';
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
    ~DataDirectoryLockTest() override { DataDirectoryLock::Release(); }
    prefs_test::TempDir dir_;
};

TEST_F(DataDirectoryLockTest, ASecondProcessIsRefusedByNameUntilTheFirstEndsHoweverItEnds) {
    for (int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(signal == SIGKILL ? "killed" : "ended");
        Holder first(dir_.path());
        ASSERT_TRUE(first.locked());

        const std::optional<std::string> refused = DataDirectoryLock::Acquire(dir_.path());
        ASSERT_TRUE(refused.has_value());
        EXPECT_NE(refused->find("\"" + dir_.path().string() + "\""), std::string::npos) << *refused;
        EXPECT_NE(refused->find("process " + std::to_string(first.pid())), std::string::npos) << *refused;
        EXPECT_FALSE(DataDirectoryLock::Held());

        first.End(signal);
        EXPECT_EQ(DataDirectoryLock::Acquire(dir_.path()), std::nullopt);
        EXPECT_TRUE(DataDirectoryLock::Held());
        DataDirectoryLock::Release();
    }
}

TEST_F(DataDirectoryLockTest, AProcessKeepsItsOwnLockAndLetsTheOldOneGoWhenItMoves) {
    prefs_test::TempDir other;
    ASSERT_EQ(DataDirectoryLock::Acquire(dir_.path()), std::nullopt);
    EXPECT_EQ(DataDirectoryLock::Acquire(dir_.path()), std::nullopt) << "a second launch step in one process";
    EXPECT_FALSE(Holder(dir_.path()).locked());

    ASSERT_EQ(DataDirectoryLock::Acquire(other.path()), std::nullopt);
    EXPECT_TRUE(Holder(dir_.path()).locked()) << "the first directory is free again";
    EXPECT_FALSE(Holder(other.path()).locked());
}

TEST_F(DataDirectoryLockTest, ALockFileThatCannotBeMadeIsLoggedAndTheGamePlaysUnlocked) {
    const std::filesystem::path missing = dir_ / "not-made";  // nowhere to put the lock file
    LogCapture log;
    EXPECT_EQ(DataDirectoryLock::Acquire(missing), std::nullopt);
    EXPECT_FALSE(DataDirectoryLock::Held());
    EXPECT_TRUE(log.containsSubstring("Cannot create the lock file \"" + (missing / DataDirectoryLock::FileName).string() + "\""))
        << ::testing::PrintToString(log.texts());
}

}  // namespace

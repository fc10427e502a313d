#pragma once
// One running game per data directory. Two processes on one directory would both load the save and both
// autosave it, each overwriting the other's keys; the second launch is refused instead. The lock is an
// advisory flock on a file in the directory, held for the life of the process: the system releases it on
// any exit, a crash included, so a stale lock never keeps the player out.
#include <filesystem>
#include <string>

namespace engine {

class DataDirectoryLock {
public:
    static constexpr const char* FileName = "gorvenna.lock";

    enum class Status {
        Held,      // this process holds the lock
        Refused,   // stop: another game holds it, or something that is not a plain file sits at its path
        Unlocked,  // no lock could be taken (a read-only directory): the game plays on, with a warning
    };
    struct Outcome {
        Status status = Status::Held;
        // Refused: the line to stop with. Otherwise a warning (empty when there is none), for the caller to
        // log once its log file is open: the lock is taken before anything else in the directory is touched.
        std::string message;
    };

    // Takes the lock on `dir` for this process (a lock held on another directory is let go first; one
    // already held on `dir` is kept). The lock file is never followed through a link: only a regular file
    // of its own is written, so a link to the save, or to anything else, is refused and left as it is.
    static Outcome Acquire(const std::filesystem::path& dir);
    // Lets the lock go (tests; a process simply exits).
    static void Release();
    static bool Held();
};

}  // namespace engine

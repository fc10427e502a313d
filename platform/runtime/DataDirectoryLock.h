#pragma once
// One running game per data directory. Two processes on one directory would both load the save and both
// autosave it, each overwriting the other's keys; the second launch is refused instead. The lock is an
// advisory flock on a file in the directory, held for the life of the process: the system releases it on
// any exit, a crash included, so a stale lock never keeps the player out.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class DataDirectoryLock {
public:
    static constexpr const char* FileName = "gorvenna.lock";

    // Takes the lock on `dir` for this process (a lock held on another directory is let go first; one
    // already held on `dir` is kept). Returns the message to stop with when another process holds it.
    // A lock file that cannot be made (a read-only directory) is logged and the game goes on unlocked.
    static std::optional<std::string> Acquire(const std::filesystem::path& dir);
    // Lets the lock go (tests; a process simply exits).
    static void Release();
    static bool Held();
};

}  // namespace engine

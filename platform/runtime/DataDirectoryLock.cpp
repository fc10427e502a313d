#include "platform/runtime/DataDirectoryLock.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace fs = std::filesystem;

namespace {
struct LockState {
    int fd = -1;
    fs::path dir;
};
LockState& lockState() {
    static LockState h;
    return h;
}

// The holder writes its process id into the file, so the refusal can say who holds it.
std::string holderOf(int fd) {
    char buf[32] = {};
    const ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
    if (n <= 0) return {};
    std::string text(buf, static_cast<size_t>(n));
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text.find_first_not_of("0123456789") == std::string::npos ? text : std::string();
}

// What sits at the lock's path when it is not a file of its own; empty for one that is.
std::string notALockFile(const struct stat& st) {
    if (S_ISLNK(st.st_mode)) return "a symbolic link";
    if (S_ISDIR(st.st_mode)) return "a directory";
    if (S_ISFIFO(st.st_mode)) return "a named pipe";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    if (!S_ISREG(st.st_mode)) return "a device";
    // Another name of the same file (the save, say): truncating it would empty that file too.
    if (st.st_nlink > 1) return "a file with other hard links";
    return {};
}

DataDirectoryLock::Outcome refuse(const fs::path& file, const std::string& what) {
    return {DataDirectoryLock::Status::Refused,
            "the lock file \"" + file.string() + "\" is " + what +
                ", not a file of its own; the game writes nothing through it: remove it and start again"};
}

DataDirectoryLock::Outcome unlocked(const std::string& what, const fs::path& file, int err) {
    return {DataDirectoryLock::Status::Unlocked,
            "[DATA] " + what + " \"" + file.string() + "\" (" + std::strerror(err) +
                "); another copy of the game could use this data directory at the same time"};
}
}  // namespace

DataDirectoryLock::Outcome DataDirectoryLock::Acquire(const fs::path& dir) {
    LockState& h = lockState();
    if (h.fd >= 0 && h.dir == dir) return {};
    Release();
    const fs::path file = dir / FileName;
    // Never through a link, dangling or not (the open fails instead), and never blocking on a named pipe.
    // Not truncated at open: the file names the holder until this process has the lock.
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
    const int openErr = errno;
    const bool writable = fd >= 0;
    // In a read-only directory an existing lock file still locks, though it cannot name its holder.
    if (fd < 0 && (openErr == EACCES || openErr == EROFS)) fd = ::open(file.c_str(), O_RDONLY | kFlags);
    struct stat st {};
    if (fd < 0) {
        if (::lstat(file.c_str(), &st) == 0)
            if (std::string what = notALockFile(st); !what.empty()) return refuse(file, what);
        return unlocked("Cannot create the lock file", file, openErr);
    }
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return unlocked("Cannot read the lock file", file, err);
    }
    if (std::string what = notALockFile(st); !what.empty()) {
        ::close(fd);
        return refuse(file, what);
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        const std::string holder = holderOf(fd);
        ::close(fd);
        if (err == EWOULDBLOCK) {
            return {Status::Refused, "the data directory \"" + dir.string() + "\" is in use by another running game" +
                                         (holder.empty() ? std::string() : " (process " + holder + ")") +
                                         "; close it first, or give this one another --data-dir"};
        }
        return unlocked("Cannot lock", file, err);
    }
    h.fd = fd;
    h.dir = dir;
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (writable &&
        (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())))
        return {Status::Held, "[DATA] Cannot write the process id into \"" + file.string() + "\" (" +
                                  std::strerror(errno) + ")"};
    return {};
}

void DataDirectoryLock::Release() {
    LockState& h = lockState();
    if (h.fd >= 0) ::close(h.fd);
    h = {};
}

bool DataDirectoryLock::Held() { return lockState().fd >= 0; }

}  // namespace engine

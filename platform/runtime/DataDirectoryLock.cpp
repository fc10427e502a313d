#include "platform/runtime/DataDirectoryLock.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/runtime/PlainFile.h"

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

// The holder writes its process id into the file, so the refusal can say who holds it. The text is only
// believed when the kernel's table of locks shows that process holding a lock on this very file: a file
// left with an earlier game's id (by a holder that could not write its own, in a read-only directory), or
// any other text, must not name a process that has nothing to do with the lock.
std::string holderOf(int fd) {
    char buf[32] = {};
    const ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
    if (n <= 0) return {};
    std::string text(buf, static_cast<size_t>(n));
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) return {};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return {};
    const std::string inode = ":" + std::to_string(st.st_ino);
    // "1: FLOCK  ADVISORY  WRITE 1234 08:02:131 0 EOF"; a waiter's line has "->" after the number.
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string number, kind, advisory, mode, pid, device;
        if (!(fields >> number >> kind >> advisory >> mode >> pid >> device) || kind != "FLOCK") continue;
        if (pid == text && device.size() > inode.size() && device.ends_with(inode)) return text;
    }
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
    // Not truncated at open: the file names the holder until this process has the lock.
    PlainFile::Opened opened = PlainFile::Open(file, O_RDWR | O_CREAT);
    const bool writable = bool(opened);
    // In a read-only directory an existing lock file still locks, though it cannot name its holder.
    if (!opened && opened.notPlain.empty() && (opened.error == EACCES || opened.error == EROFS)) {
        const int openErr = opened.error;
        opened = PlainFile::Open(file, O_RDONLY);
        if (!opened) opened.error = openErr;
    }
    if (!opened.notPlain.empty()) return refuse(file, opened.notPlain);
    if (!opened) {
        struct stat st {};
        const bool exists = ::lstat(file.c_str(), &st) == 0;
        return unlocked(exists ? "Cannot open the lock file" : "Cannot create the lock file", file, opened.error);
    }
    const int fd = opened.fd;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        const std::string holder = holderOf(fd);
        ::close(fd);
        if (err == EWOULDBLOCK) {
            const std::string who = holder.empty() ? " by an unknown process that holds its lock"
                                                   : " by another running game (process " + holder + ")";
            return {Status::Refused, "the data directory \"" + dir.string() + "\" is in use" + who +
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

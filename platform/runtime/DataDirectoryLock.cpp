#include "platform/runtime/DataDirectoryLock.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/runtime/Log.h"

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
}  // namespace

std::optional<std::string> DataDirectoryLock::Acquire(const fs::path& dir) {
    LockState& h = lockState();
    if (h.fd >= 0 && h.dir == dir) return std::nullopt;
    Release();
    const fs::path file = dir / FileName;
    // Not truncated at open: the file names the holder until this process has the lock.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Warning("[DATA] Cannot create the lock file \"" + file.string() + "\" (" + std::strerror(errno) +
                     "); another copy of the game could use this data directory at the same time");
        return std::nullopt;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        const std::string holder = holderOf(fd);
        ::close(fd);
        if (err == EWOULDBLOCK) {
            return "the data directory \"" + dir.string() + "\" is in use by another running game" +
                   (holder.empty() ? std::string() : " (process " + holder + ")") +
                   "; close it first, or give this one another --data-dir";
        }
        Log::Warning("[DATA] Cannot lock \"" + file.string() + "\" (" + std::strerror(err) +
                     "); another copy of the game could use this data directory at the same time");
        return std::nullopt;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size()))
        Log::Warning("[DATA] Cannot write the process id into \"" + file.string() + "\" (" + std::strerror(errno) + ")");
    h.fd = fd;
    h.dir = dir;
    return std::nullopt;
}

void DataDirectoryLock::Release() {
    LockState& h = lockState();
    if (h.fd >= 0) ::close(h.fd);
    h = {};
}

bool DataDirectoryLock::Held() { return lockState().fd >= 0; }

}  // namespace engine

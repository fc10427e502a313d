/*
 * Opens a path, checks through the descriptor what it is, then alternates poll and read until the
 * file ends, the byte bound is passed or the deadline runs out. The loop has a single successful
 * exit, the read that returns zero bytes. A fault inside the loop sets `problem` and breaks to the
 * cleanup at the bottom, so partial text is never handed back beside a problem.
 */
#include "platform/runtime/OutsideFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/runtime/Format.h"
#include "platform/runtime/PlainFile.h"

namespace engine {

namespace {
// Closes the descriptor on every return from ReadWhole; the -1 of a failed open is skipped.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};
}  // namespace

OutsideFile::Read OutsideFile::ReadWhole(const std::filesystem::path& file, const Options& options) {
    Read out;
    Fd in{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (in.fd < 0) {
        if (errno == ENOENT) out.missing = true;
        else out.problem = std::string("cannot be read (") + std::strerror(errno) + ")";
        return out;
    }
    struct stat st {};
    if (::fstat(in.fd, &st) != 0) {
        out.problem = std::string("cannot be read (") + std::strerror(errno) + ")";
        return out;
    }
    const bool regular = S_ISREG(st.st_mode);
    if (S_ISDIR(st.st_mode) || (!regular && !options.streams)) {
        out.problem = "is " + PlainFile::NotPlain(st) + ", not a file";
        return out;
    }
    const std::string tooLarge = "is larger than " + std::to_string(options.maxBytes) + " bytes";
    // Only a regular file's st_size tells its length up front. Streams, and a file that grows
    // after this check, are held to the bound by the loop.
    if (regular && static_cast<unsigned long long>(st.st_size) > options.maxBytes) {
        out.problem = tooLarge;
        return out;
    }
    const bool pipe = S_ISFIFO(st.st_mode);
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(options.pipeWaitSeconds));
    const std::string waited = Format::ToText(options.pipeWaitSeconds) + " s";
    char buffer[64 * 1024];
    for (;;) {
        // Read only what poll says is there: a pipe with no writer yet reads as its end at once.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{in.fd, POLLIN, 0};
        // Clamped because a negative timeout makes poll wait without limit. At 0 it still reports
        // bytes that have already arrived.
        const int ready = ::poll(&p, 1, static_cast<int>(std::max<long long>(0, left.count())));
        // The retry works out the time left from the same fixed deadline, so signals cannot
        // stretch the wait.
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) {
            out.problem = std::string("cannot be read (") + std::strerror(errno) + ")";
            break;
        }
        if (ready == 0) {
            out.problem = !pipe ? "gave nothing to read within " + waited
                          : out.text.empty() ? "is a pipe with no writer (nothing came within " + waited + ")"
                                             : "is a pipe whose writer did not finish within " + waited;
            break;
        }
        // One byte past the bound tells a file of exactly the bound from a larger one.
        const size_t room = options.maxBytes + 1 - out.text.size();
        // With maxBytes 10 and 10 bytes held, room is 1: a read of 0 means exactly 10, a read of 1
        // makes 11 and is refused.
        const ssize_t n = ::read(in.fd, buffer, std::min(sizeof buffer, room));
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) {
            out.problem = std::string("cannot be read (") + std::strerror(errno) + ")";
            break;
        }
        if (n == 0) return out;
        out.text.append(buffer, static_cast<size_t>(n));
        if (out.text.size() > options.maxBytes) {
            out.problem = tooLarge;
            break;
        }
    }
    out.text.clear();
    out.text.shrink_to_fit();
    return out;
}

}  // namespace engine

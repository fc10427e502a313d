#include "platform/runtime/PlainFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace engine {

std::string PlainFile::Opened::reason() const {
    if (!notPlain.empty()) return "it is " + notPlain + ", not a file of its own";
    return std::strerror(error);
}

std::string PlainFile::NotPlain(const struct stat& st) {
    if (S_ISLNK(st.st_mode)) return "a symbolic link";
    if (S_ISDIR(st.st_mode)) return "a directory";
    if (S_ISFIFO(st.st_mode)) return "a named pipe";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    if (!S_ISREG(st.st_mode)) return "a device";
    // Another name of the same file (the save, say): emptying or writing it would change that file too.
    if (st.st_nlink > 1) return "a file with other hard links";
    return {};
}

std::string PlainFile::NotPlainAt(const std::filesystem::path& file) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0) return {};
    return NotPlain(st);
}

PlainFile::Opened PlainFile::Open(const std::filesystem::path& file, int access, mode_t mode) {
    // Never through a link, dangling or not (the open fails instead, making nothing), and never waiting for
    // a named pipe's other end; what was opened is checked before a byte is written.
    Opened out;
    out.fd = ::open(file.c_str(), access | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (out.fd < 0) {
        out.error = errno;
        out.notPlain = NotPlainAt(file);
        return out;
    }
    struct stat st {};
    if (::fstat(out.fd, &st) != 0) {
        out.error = errno;
    } else {
        out.notPlain = NotPlain(st);
        if (out.notPlain.empty()) return out;
    }
    ::close(out.fd);
    out.fd = -1;
    return out;
}

int PlainFile::WriteAll(int fd, std::string_view text) {
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return ENOSPC;
        done += static_cast<size_t>(n);
    }
    return 0;
}

}  // namespace engine

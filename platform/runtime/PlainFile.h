#pragma once
// The files the game writes beside the save (its lock, its log, the analytics journal) are only ever plain
// files of their own. Whatever else sits at such a path is left as it is: a link (to the save, to a file
// outside the data directory, or to nothing) is never followed, a named pipe never blocks the launch, and a
// second name of another file (the save's hard link, say) is never written, emptied or renamed over.
#include <filesystem>
#include <string>
#include <string_view>

#include <sys/stat.h>

namespace engine {

class PlainFile {
public:
    struct Opened {
        int fd = -1;           // the open file, owned by the caller; -1 when it was not opened
        int error = 0;         // the open's errno when it failed and the path holds no other kind of thing
        std::string notPlain;  // what sits at the path instead ("a symbolic link", ...), when that is why
        explicit operator bool() const { return fd >= 0; }
        // Why it was not opened, for a log line: "it is a directory, not a file of its own" or the error.
        std::string reason() const;
    };

    // Opens `file` with `access` (O_RDWR | O_CREAT, O_WRONLY | O_APPEND | O_CREAT, ...): through no link,
    // without blocking, closed on exec, and kept only when it is a regular file with a single name.
    static Opened Open(const std::filesystem::path& file, int access, mode_t mode = 0644);
    // What sits at `file` when it is neither missing nor a plain file of its own; empty otherwise.
    static std::string NotPlainAt(const std::filesystem::path& file);
    // What `st` describes when it is not a plain file of its own ("a named pipe", ...); empty for one.
    static std::string NotPlain(const struct stat& st);
    // Writes all of `text` to `fd`, retrying short writes: 0, or the errno of the write that failed (a write
    // that takes nothing counts as a full disk).
    static int WriteAll(int fd, std::string_view text);
};

}  // namespace engine

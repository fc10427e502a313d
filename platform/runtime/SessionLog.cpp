#include "platform/runtime/SessionLog.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/runtime/Log.h"
#include "platform/runtime/PlainFile.h"

namespace engine {

void SessionLog::Open(const std::filesystem::path& dir, bool rotate) {
    const std::filesystem::path log = dir / FileName;
    std::filesystem::path previous = log;
    previous += PreviousSuffix;
    // Why the log before could not be kept; empty when it was, or when there was none to keep.
    std::string notKept;
    struct stat st {};
    if (rotate && ::lstat(log.c_str(), &st) == 0 && PlainFile::NotPlain(st).empty()) {
        // The rename takes the old log's name away: only a plain file of its own is replaced.
        if (const std::string what = PlainFile::NotPlainAt(previous); !what.empty())
            notKept = "it is " + what + ", not a file of its own";
        else if (std::rename(log.c_str(), previous.c_str()) != 0)
            notKept = std::strerror(errno);
    }
    const PlainFile::Opened opened = PlainFile::Open(log, O_WRONLY | O_APPEND | O_CREAT);
    if (!opened) {
        Log::SetFile(-1);
        Log::Error("[DATA] Cannot open the log file \"" + log.string() + "\" (" + opened.reason() +
                   "); this session logs to stderr only");
        return;
    }
    // A log that cannot be moved aside is started afresh all the same, so that it does not grow for ever;
    // it is emptied through the file just checked, never by its name.
    const bool emptied = notKept.empty() || ::ftruncate(opened.fd, 0) == 0;
    Log::SetFile(opened.fd, log.string());
    if (!notKept.empty())
        Log::Warning("[DATA] Cannot keep the previous log as \"" + previous.string() + "\" (" + notKept + "); " +
                     (emptied ? "it is started afresh" : "this session's lines are added to it"));
}

}  // namespace engine

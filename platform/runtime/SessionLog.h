#pragma once
// The game's log beside the save: each launch starts "gorvenna.log" afresh and keeps the one before as
// "gorvenna.log.1", so the log never holds more than two sessions.
#include <filesystem>

namespace engine {

class SessionLog {
public:
    static constexpr const char* FileName = "gorvenna.log";
    static constexpr const char* PreviousSuffix = ".1";

    // Starts this launch's log in `dir` and hands it to Log. With `rotate` (this process holds the data
    // directory's lock) the log before is kept as the previous one and the log starts afresh; without it
    // (another game may be writing it) lines are added to it. Only plain files of their own are written,
    // emptied or renamed over: when the log is anything else (a link, a pipe, a second name of the save)
    // the session logs to stderr only and says why there, once; an old log that is anything else is left
    // as it is and the log is started afresh in place.
    static void Open(const std::filesystem::path& dir, bool rotate);
};

}  // namespace engine

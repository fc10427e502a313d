#pragma once
// Plain log lines to stderr, the log file and any capture sinks (tests read them).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Writes to (and owns) an open file from now on, adding to its end; -1 closes the one written so far.
    // The caller opens it (see SessionLog): the log is only ever a plain file of its own. The first write
    // that fails (a full disk) closes it and says so once on stderr, naming `path`.
    static void SetFile(int fd, std::string path = {});
    static void SetStderr(bool on);
    static void SetMinStderrLevel(LogLevel level);

    using Sink = std::function<void(const LogLine&)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Collects every line written while it lives; tests assert on what the game logged.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    std::vector<std::string> texts() const;
    bool contains(std::string_view text) const;           // a whole line equal to text
    bool containsSubstring(std::string_view part) const;  // any line containing part
    int count(std::string_view text) const;               // whole lines equal to text
    void clear() { lines_.clear(); }

private:
    int id_;
    std::vector<LogLine> lines_;
};

}  // namespace engine

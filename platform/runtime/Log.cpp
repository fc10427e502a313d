/*
 * Sends a log line to stderr, then the log file, then the registered sinks, all under one lock on
 * a single shared state. The file is dropped at its first failed write while the other two carry
 * on. LogCapture is itself a sink that stores what it receives until it is destroyed.
 */
#include "platform/runtime/Log.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include <unistd.h>

#include "platform/runtime/PlainFile.h"

namespace engine {
namespace {
struct LogState {
    // Recursive because sinks run while Write holds it: a sink that logs, or removes itself, locks
    // again on the same thread and would deadlock on a plain mutex.
    std::recursive_mutex mutex;
    int fd = -1;           // the log file, or -1
    std::string path;      // its path, for the line that says it cannot be written
    bool toStderr = true;
    LogLevel minStderr = LogLevel::Info;
    int nextSink = 1;
    std::map<int, Log::Sink> sinks;
};
// Built on first use, so code that logs during static initialisation finds it ready.
LogState& state() {
    static LogState s;
    return s;
}
const char* prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "W ";
        case LogLevel::Error: return "E ";
        default: return "I ";
    }
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // The level and the on/off switch filter stderr only; the file and the sinks still get the
    // line.
    if (s.toStderr && level >= s.minStderr)
        std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
    std::string failed;
    if (s.fd >= 0) {
        const std::string line = prefix(level) + std::string(text) + '\n';
        if (const int error = PlainFile::WriteAll(s.fd, line)) {
            // Said once, on stderr whatever its settings: the file that failed cannot carry it, and the
            // session goes on there (a full disk left the log empty without a word).
            failed = "[DATA] Cannot write the log file \"" + s.path + "\" (" + std::strerror(error) +
                     "); this session logs to stderr only";
            std::fprintf(stderr, "%s%s\n", prefix(LogLevel::Error), failed.c_str());
            ::close(s.fd);
            // With -1 later calls skip the file, so the failure is reported once and the closed
            // descriptor is not written to.
            s.fd = -1;
        }
    }
    if (!s.sinks.empty()) {
        auto sinks = s.sinks;  // a sink may remove itself
        const LogLine line{level, std::string(text)};
        for (auto& [id, sink] : sinks) sink(line);
        // Handed straight to the sinks, after the line that met the failure; going through Write
        // could print it on stderr a second time.
        if (!failed.empty()) {
            const LogLine why{LogLevel::Error, failed};
            for (auto& [id, sink] : sinks) sink(why);
        }
    }
}

void Log::SetFile(int fd, std::string path) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // The previous file is closed before the new one is taken, so `fd` must not be the descriptor
    // already held.
    if (s.fd >= 0) ::close(s.fd);
    s.fd = fd;
    s.path = fd >= 0 ? std::move(path) : std::string();
}

void Log::SetStderr(bool on) { std::lock_guard lock(state().mutex); state().toStderr = on; }
void Log::SetMinStderrLevel(LogLevel level) { std::lock_guard lock(state().mutex); state().minStderr = level; }

int Log::AddSink(Sink sink) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // Ids only count up, so a stale id cannot remove a sink added later.
    int id = s.nextSink++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    std::lock_guard lock(state().mutex);
    state().sinks.erase(id);
}

LogCapture::LogCapture() : id_(Log::AddSink([this](const LogLine& l) { lines_.push_back(l); })) {}
// RemoveSink waits for the lock, so a Write under way on another thread is done with lines_ before
// it is destroyed.
LogCapture::~LogCapture() { Log::RemoveSink(id_); }

std::vector<std::string> LogCapture::texts() const {
    std::vector<std::string> out;
    for (auto& l : lines_) out.push_back(l.text);
    return out;
}
bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }
bool LogCapture::containsSubstring(std::string_view part) const {
    for (auto& l : lines_) if (l.text.find(part) != std::string::npos) return true;
    return false;
}
int LogCapture::count(std::string_view text) const {
    int n = 0;
    for (auto& l : lines_) if (l.text == text) ++n;
    return n;
}

}  // namespace engine

#include "platform/runtime/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

#include <unistd.h>

namespace engine {
namespace {
struct LogState {
    std::recursive_mutex mutex;
    FILE* file = nullptr;
    bool toStderr = true;
    LogLevel minStderr = LogLevel::Info;
    int nextSink = 1;
    std::map<int, Log::Sink> sinks;
};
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
    if (s.toStderr && level >= s.minStderr)
        std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
    if (s.file) {
        std::fprintf(s.file, "%s%.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
        std::fflush(s.file);
    }
    if (!s.sinks.empty()) {
        LogLine line{level, std::string(text)};
        auto sinks = s.sinks;  // a sink may remove itself
        for (auto& [id, sink] : sinks) sink(line);
    }
}

bool Log::SetFile(int fd) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    if (fd < 0) return true;
    s.file = ::fdopen(fd, "a");
    if (!s.file) ::close(fd);
    return s.file != nullptr;
}

void Log::SetStderr(bool on) { std::lock_guard lock(state().mutex); state().toStderr = on; }
void Log::SetMinStderrLevel(LogLevel level) { std::lock_guard lock(state().mutex); state().minStderr = level; }

int Log::AddSink(Sink sink) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    int id = s.nextSink++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    std::lock_guard lock(state().mutex);
    state().sinks.erase(id);
}

LogCapture::LogCapture() : id_(Log::AddSink([this](const LogLine& l) { lines_.push_back(l); })) {}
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

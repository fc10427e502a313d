#pragma once
// Shared by the service-layer tests: a throw-away resource folder that a test fills with module
// templates and configuration assets, and a few log helpers.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>
#include <unistd.h>

#include "platform/runtime/Log.h"
#include "platform/runtime/Resources.h"

namespace services_test {
namespace fs = std::filesystem;

// Points Resources at a fresh temporary folder for its lifetime.
class TempResources {
public:
    TempResources() {
        static std::atomic<int> counter{0};
        std::random_device rd;
        path_ = fs::temp_directory_path() / ("gorvenna-services-" + std::to_string(::getpid()) + "-" +
                                             std::to_string(counter++) + "-" + std::to_string(rd()));
        fs::create_directories(path_);
        engine::Resources::SetRoot(path_.string());
    }
    ~TempResources() {
        engine::Resources::SetRoot(std::string(GORVENNA_ASSETS_DIR) + "/resources");
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempResources(const TempResources&) = delete;
    TempResources& operator=(const TempResources&) = delete;

    // Writes <root>/<resourcePath>.json and drops the resource cache.
    void Write(const std::string& resourcePath, const std::string& json) {
        fs::path file = path_ / (resourcePath + ".json");
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::trunc) << json;
        engine::Resources::UnloadAll();
    }
    void Remove(const std::string& resourcePath) {
        fs::remove(path_ / (resourcePath + ".json"));
        engine::Resources::UnloadAll();
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// The captured lines that start with a prefix, in order.
inline std::vector<std::string> LinesStartingWith(const engine::LogCapture& log, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& l : log.lines())
        if (l.text.rfind(prefix, 0) == 0) out.push_back(l.text);
    return out;
}

inline bool HasLine(const engine::LogCapture& log, engine::LogLevel level, const std::string& text) {
    for (const auto& l : log.lines())
        if (l.level == level && l.text == text) return true;
    return false;
}

}  // namespace services_test

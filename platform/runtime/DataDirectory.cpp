/*
 * Picks the data directory by the first source that yields a path, then creates it and checks that
 * it is one. The choice is made afresh on each Get, so a later Set counts from the next call.
 */
#include "platform/runtime/DataDirectory.h"

#include <cstdlib>
#include <string>

#include "platform/runtime/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
fs::path& overridePath() {
    static fs::path p;
    return p;
}

// An absolute path from the environment, or empty.
fs::path absoluteEnv(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) return {};
    fs::path p(v);
    return p.is_absolute() ? p : fs::path();
}
}  // namespace

void DataDirectory::Set(const fs::path& path) { overridePath() = path; }

std::optional<fs::path> DataDirectory::Get() {
    fs::path dir;
    std::error_code ec;
    if (!overridePath().empty()) {
        // A relative override is resolved against the working directory; if that fails, the path
        // is tried as given.
        dir = fs::absolute(overridePath(), ec);
        if (ec) dir = overridePath();
    } else if (fs::path xdg = absoluteEnv("XDG_DATA_HOME"); !xdg.empty()) {
        dir = xdg / AppFolder;
    } else if (fs::path home = absoluteEnv("HOME"); !home.empty()) {
        dir = home / ".local" / "share" / AppFolder;
    } else {
        Log::Error("[DATA] No data directory: neither --data-dir, XDG_DATA_HOME nor HOME is set");
        return std::nullopt;
    }

    fs::create_directories(dir, ec);
    std::error_code statEc;
    // The separate statEc keeps the creation error in ec for the message, and the directory check
    // also refuses a plain file at that path.
    if (ec || !fs::is_directory(dir, statEc)) {
        std::string why = ec ? ec.message() : "a file of that name is in the way";
        Log::Error("[DATA] Cannot create data directory \"" + dir.string() + "\": " + why);
        return std::nullopt;
    }
    return dir;
}

}  // namespace engine

#pragma once
// Where the game keeps the player's files (preferences, logs).
#include <filesystem>
#include <optional>

namespace engine {

class DataDirectory {
public:
    static constexpr const char* AppFolder = "gorvenna";

    // The --data-dir override; it wins over the environment. An empty path removes it.
    static void Set(const std::filesystem::path& path);

    // The override, else $XDG_DATA_HOME/gorvenna, else $HOME/.local/share/gorvenna (relative or empty
    // variables are ignored, as the XDG rules ask). The directory is created when missing. Empty,
    // with an error logged, when no directory can be found or created; nothing throws.
    static std::optional<std::filesystem::path> Get();
};

}  // namespace engine

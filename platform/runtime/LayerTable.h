#pragma once
// The project's layer table (assets/layers.json): which of the 32 layers carry which name. Read at launch,
// before any scene, so that scenes and game code can name layers.
#include <optional>
#include <string>

namespace engine {

class LayerTable {
public:
    static constexpr const char* FileName = "layers.json";
    // Replaces every layer name with the table's. Returns a problem naming the file; on a problem the
    // names stay as they were.
    static std::optional<std::string> Load(const std::string& file);
    // The table beside the scenes and resources of an assets folder.
    static std::string PathIn(const std::string& assetsDir);
};

}  // namespace engine

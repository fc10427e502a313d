/*
 * Decides whether a scene can be played by reading its JSON file, without loading the scene.
 * IsPlayable checks the build list, parses the file and searches the object tree for a component
 * whose type name was registered. A manager type must therefore be registered before the check, or
 * its scene is refused.
 */
#include "minigames/framework/MinigameScenes.h"

#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/runtime/SceneManager.h"
#include "platform/runtime/World.h"

namespace {

// The set is built on first use, so another source file can register a type during static
// initialisation whatever the order.
std::set<std::string>& managerTypes() {
    static std::set<std::string> types;
    return types;
}

// Depth-first search: a manager on a grandchild is found through two recursive calls. The type is
// tested as a string before it is read, since the JSON library throws on a mismatch; malformed
// entries are passed over.
bool HoldsManager(const nlohmann::json& object) {
    if (!object.is_object()) return false;
    if (auto it = object.find("components"); it != object.end() && it->is_array())
        for (const auto& c : *it)
            if (c.is_object() && c.contains("type") && c["type"].is_string() && managerTypes().count(c["type"].get<std::string>()))
                return true;
    if (auto it = object.find("children"); it != object.end() && it->is_array())
        for (const auto& child : *it)
            if (HoldsManager(child)) return true;
    return false;
}

}  // namespace

namespace MinigameScenes {

void RegisterManagerType(const std::string& typeName) { managerTypes().insert(typeName); }

// `why` is written only on failure; on success it keeps whatever the caller had in it.
bool IsPlayable(engine::World& world, const std::string& sceneName, std::string& why) {
    engine::SceneManager& scenes = world.scenes();
    if (sceneName.empty() || scenes.BuildIndexOf(sceneName) < 0) {
        why = "'" + sceneName + "' is not a scene of the build list";
        return false;
    }
    std::ifstream in(scenes.ScenePath(sceneName));
    // With exceptions turned off, bad JSON comes back as a discarded value. A file that did not
    // open reads as empty input and ends the same way.
    nlohmann::json content = nlohmann::json::parse(in, nullptr, false);
    if (content.is_discarded() || !content.is_object()) {
        why = "the scene '" + sceneName + "' cannot be read";
        return false;
    }
    if (auto it = content.find("objects"); it != content.end() && it->is_array())
        for (const auto& object : *it)
            if (HoldsManager(object)) return true;
    why = "the scene '" + sceneName + "' holds no mini-game manager";
    return false;
}

}  // namespace MinigameScenes

/*
 * Holds the ordered floor list and guards the two ways into it: indexed access, and replacement by
 * a list read from JSON text. A parsed list is handed out only after its content has passed the
 * checks, so a caller gets either a usable config or null with a reason.
 */
#include "core/floors/FloorConfig.h"

#include <stdexcept>

#include "platform/runtime/AssetError.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {
const bool floorConfigRegistered =
    RegisterRecord<GameManager::FloorEntry>("FloorEntry", [](auto& t) {
        t.field("floorId", &GameManager::FloorEntry::floorId);
        t.field("unlockTitle", &GameManager::FloorEntry::unlockTitle);
        t.field("_unlockGoal", &GameManager::FloorEntry::_unlockGoal);
        t.field("_altUnlockGoal", &GameManager::FloorEntry::_altUnlockGoal);
        t.field("unlockFormula", &GameManager::FloorEntry::unlockFormula);
        t.field("underConstruction", &GameManager::FloorEntry::underConstruction);
        t.field("name", &GameManager::FloorEntry::name);
        t.field("sceneName", &GameManager::FloorEntry::sceneName);
    }) &&
    RegisterAsset<FloorConfig>("FloorConfig", [](auto& t) { t.field("floors", &FloorConfig::floors); });
}  // namespace

// The range test comes before the cast to size_t, which would turn -1 into a huge index.
GameManager::FloorEntry& FloorConfig::Item(int index) {
    if (index < 0 || index >= Count()) throw std::out_of_range("floor index " + std::to_string(index) + " is outside the floor list");
    return floors[static_cast<size_t>(index)];
}

std::shared_ptr<FloorConfig> FloorConfig::FromJson(const std::string& text, std::string& error) {
    auto config = AssetFromJsonText<FloorConfig>(text, "FloorConfigOverride", error);
    if (!config) return nullptr;
    // A list the game could not start on, or a floor it could not load, is as broken as bad text.
    if (config->floors.empty()) {
        error = "the override holds no floors";
        return nullptr;
    }
    // The scene names can be checked only against a current world's build list; without a world
    // this step is skipped. The check stops at the first unknown scene, and a bad second entry is
    // reported as floor 1, counting from zero.
    if (World* world = World::Current()) {
        for (size_t i = 0; i < config->floors.size(); ++i) {
            const std::string& scene = config->floors[i].sceneName;
            if (world->scenes().BuildIndexOf(scene) < 0) {
                error = "floor " + std::to_string(i) + " names the unknown scene \"" + scene + "\"";
                return nullptr;
            }
        }
    }
    return config;
}

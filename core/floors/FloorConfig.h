#pragma once
// The floors of the mall in order; floor 0 is the first entry and the floor of every launch.
#include <memory>
#include <string>
#include <vector>

#include "core/gamemanager/GameManager.h"
#include "platform/runtime/Asset.h"

class FloorConfig : public engine::Asset {
public:
    std::vector<GameManager::FloorEntry> floors;

    // Fails (std::out_of_range) for an index outside the list.
    GameManager::FloorEntry& Item(int index);
    int Count() const { return static_cast<int>(floors.size()); }

    // A fresh config read from JSON by field name ({"floors": [{"floorId": ..., "sceneName": ...}]});
    // fields the text lacks keep their defaults, unknown ones are ignored. Null with the reason in
    // `error` when the text is not valid, holds no floors, or names a scene missing from the current
    // world's build list.
    static std::shared_ptr<FloorConfig> FromJson(const std::string& json, std::string& error);
};

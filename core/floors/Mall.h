#pragma once
// The root of a floor scene. The floor's venues, idle cash boxes, construction sites and info desk
// hang below it. This holds what the game manager's start-up and save reach today: the mall's id,
// its player spawn points and the save of its owners.
#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Transform.h"

class Mall : public engine::Component {
public:
    std::string _id;
    std::vector<engine::Ref<engine::Transform>> _playerSpawnPoints;

    const std::string& Id() const { return _id; }
    // The spawn point of that number; none when the number is negative or at or past the end.
    engine::Transform* GetSpawnPoint(int index) const;
    int SpawnPointCount() const { return static_cast<int>(_playerSpawnPoints.size()); }

    // The owners below the mall save themselves.
    void SaveConstructionSites();
    void SaveIdleShopStates();
    void SaveShopStates();
};

#include "core/floors/Mall.h"

#include "platform/runtime/Serialize.h"

using namespace engine;

namespace {
const bool registered = RegisterComponent<Mall, Component>("Mall", [](auto& t) {
    t.field("_id", &Mall::_id);
    t.field("_playerSpawnPoints", &Mall::_playerSpawnPoints);
});
}  // namespace

Transform* Mall::GetSpawnPoint(int index) const {
    if (index < 0 || index >= SpawnPointCount()) return nullptr;
    return _playerSpawnPoints[static_cast<size_t>(index)].get();
}

// Seam: replaced when construction sites are built.
void Mall::SaveConstructionSites() {}
// Seam: replaced when idle cash boxes are built.
void Mall::SaveIdleShopStates() {}
// Seam: replaced when venues are built.
void Mall::SaveShopStates() {}

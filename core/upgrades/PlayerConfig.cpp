/*
 * Registers the upgrade list and the manager's reference to its config by field name during static
 * initialisation, and looks an upgrade up by walking the list in order.
 */
#include "core/upgrades/PlayerConfig.h"

#include "core/gamemanager/GameManager.h"
#include "platform/runtime/Serialize.h"

using namespace engine;

namespace {

const bool playerConfigRegistered = [] {
    RegisterAsset<PlayerConfig>("PlayerConfig", [](auto& t) { t.field("_upgrades", &PlayerConfig::_upgrades); });
    // The manager's one instance is bound here, beside its type.
    RegisterComponent<GameManager, Component>("GameManager",
                                              [](auto& t) { t.field("_playerConfig", &GameManager::_playerConfig); });
    return true;
}();

}  // namespace

UpgradeConfig* PlayerConfig::GetUpgradeConfigByType(UpgradeType type) const {
    for (auto& u : _upgrades)
        if (u && u->Data().Type == type) return u.get();
    return nullptr;
}

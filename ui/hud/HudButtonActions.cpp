// The calls that the HUD's buttons bind in the scene beyond the notification bar's own: the settings
// button asks the game manager, the quests button opens the quests window.
#include "core/gamemanager/GameManager.h"
#include "platform/ui/PersistentCall.h"
#include "progression/quests/QuestsController.h"

using namespace engine;

namespace {
const bool hudButtonActionsRegistered = [] {
    UiActions::Register<GameManager>("GameManager", "OnSettingsClick", &GameManager::OnSettingsClick);
    UiActions::Register<GameManager>("GameManager", "OnShopClick", &GameManager::OnShopClick);
    UiActions::Register<QuestsController>("QuestsController", "OnClick", &QuestsController::OnClick);
    return true;
}();
}  // namespace

/*
 * Opens the floors window from a named interface action or a key press, and publishes the windows'
 * summary when the object wakes. Registration makes TriggerFloorUI reachable by name, and Update
 * polls the keys.
 */
#include "ui/floors/DebugElevatorTrigger.h"

#include "core/floors/FloorDebugKeys.h"
#include "core/gamemanager/GameManager.h"
#include "platform/input/Input.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"
#include "ui/common/OpenWindows.h"
#include "ui/floors/FloorsControllerUI.h"
#include "platform/ui/PersistentCall.h"

using namespace engine;

namespace {
const bool debugElevatorTriggerRegistered = [] {
    RegisterComponent<DebugElevatorTrigger, Component>("DebugElevatorTrigger");
    UiActions::Register<DebugElevatorTrigger>("DebugElevatorTrigger", "TriggerFloorUI", &DebugElevatorTrigger::TriggerFloorUI);
    return true;
}();
}  // namespace

// A call while the window is already open does nothing, so repeated presses do not stack windows.
void DebugElevatorTrigger::TriggerFloorUI() { FloorsControllerUI::show(); }

// The windows' summary lives with the game scene, which holds this object.
void DebugElevatorTrigger::Awake() { ui::OpenWindows::PublishSummary(world()); }

void DebugElevatorTrigger::Update() {
    // This gate covers the two keys alone; the registered interface action works whatever the flag
    // says.
    if (!FloorDebugKeys::enabled) return;
    if (Input::GetKeyDown(KeyCode::E)) {
        Log::Info("[FLOORS] Debug floors window");
        TriggerFloorUI();
    }
    if (Input::GetKeyDown(KeyCode::T)) {
        Log::Info("[FLOORS] Debug floor switcher");
        if (GameManager* gm = GameManager::Instance()) gm->OpenDebugFloorUI();
    }
}

/*
 * Turns a floor's index into a row state and shows the objects authored for that state. The window
 * calls init on each row with its index; init asks StateOf, fills in the unlock texts and bar if
 * the floor is locked, and hands over to changeFloorState. A click goes back to the owning window,
 * which does the switching.
 */
#include "ui/floors/FloorItemUI.h"

#include <string>

#include "core/floors/FloorConfig.h"
#include "core/gamemanager/GameManager.h"
#include "platform/runtime/Serialize.h"
#include "platform/ui/PersistentCall.h"
#include "ui/common/FillRatio.h"
#include "ui/floors/FloorsControllerUI.h"

using namespace engine;

namespace {
const bool floorItemUIRegistered = [] {
    RegisterEnum<FloorState>({{"UnderConstruction", FloorState::UnderConstruction},
                              {"NotSelectable", FloorState::NotSelectable},
                              {"Selectable", FloorState::Selectable},
                              {"Selected", FloorState::Selected}});
    RegisterRecord<ObjectStateDefinition>("ObjectStateDefinition", [](auto& t) {
        t.field("state", &ObjectStateDefinition::state);
        t.field("relatedObject", &ObjectStateDefinition::relatedObject);
    });
    RegisterComponent<FloorItemUI, Component>("FloorItemUI", [](auto& t) {
        t.field("objectStateDefinitions", &FloorItemUI::objectStateDefinitions);
        t.field("unlockTitleText", &FloorItemUI::unlockTitleText);
        t.field("unlockProressText", &FloorItemUI::unlockProressText);
        t.field("unlockProgressImage", &FloorItemUI::unlockProgressImage);
    });
    UiActions::Register<FloorItemUI>("FloorItemUI", "OnEnterClick", &FloorItemUI::OnEnterClick);
    return true;
}();
}  // namespace

const char* FloorStateName(FloorState state) {
    switch (state) {
        case FloorState::UnderConstruction: return "UnderConstruction";
        case FloorState::NotSelectable: return "NotSelectable";
        case FloorState::Selectable: return "Selectable";
        case FloorState::Selected: return "Selected";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "?";
}

FloorState FloorItemUI::StateOf(int index) {
    GameManager* gm = GameManager::Instance();
    FloorConfig* floors = gm ? gm->floors() : nullptr;
    // Tested before the list and the range, so the active floor reads as Selected even if the list
    // has no entry for it.
    if (gm && index == gm->activeFloorIndex()) return FloorState::Selected;
    // Rows past the end of the list count as under construction: with 3 floors, that is index 3
    // and up.
    if (!floors || index < 0 || index >= floors->Count()) return FloorState::UnderConstruction;
    GameManager::FloorEntry& floor = floors->Item(index);
    // Being unlocked wins: a floor that is also flagged as under construction can still be
    // entered.
    if (floor.IsUnlocked()) return FloorState::Selectable;
    return floor.UnderConstruction() ? FloorState::UnderConstruction : FloorState::NotSelectable;
}

void FloorItemUI::init(FloorsControllerUI* window, int index) {
    owner.reset(window);
    floorIndex = index;
    floorState = StateOf(index);
    // StateOf gives NotSelectable only after it has found the game manager, the list and a valid
    // entry, so the chain of calls below needs no checks of its own.
    if (floorState == FloorState::NotSelectable) {
        GameManager::FloorEntry& floor = GameManager::Instance()->floors()->Item(index);
        const int progress = floor.GetUnlockProgress();
        const int goal = floor.unlockGoal();
        if (Text* t = unlockTitleText.get()) t->text = floor.GetUnlockTitle();
        if (Text* t = unlockProressText.get()) t->text = std::to_string(progress) + " / " + std::to_string(goal);
        // Progress 3 of 12 fills 0.25. At 15 of 12 the bar stops at 1 while the text still reads
        // "15 / 12".
        if (Image* fill = unlockProgressImage.get()) fill->fillAmount = ui::FillRatio(progress, goal);
    }
    changeFloorState(floorState);
}

void FloorItemUI::changeFloorState(FloorState state) {
    floorState = state;
    // Hiding and showing need separate passes, because one object may be listed under several
    // states. With an object listed for Selectable and then for Selected, a single pass in state
    // Selectable would show it at the first entry and hide it again at the second.
    for (const ObjectStateDefinition& d : objectStateDefinitions)
        if (GameObject* o = d.relatedObject.get()) o->SetActive(false);
    for (const ObjectStateDefinition& d : objectStateDefinitions)
        if (GameObject* o = d.relatedObject.get(); o && d.state == state) o->SetActive(true);
}

void FloorItemUI::OnEnterClick() {
    // The owner is held by Ref, so a click that comes after the window is destroyed does nothing.
    if (FloorsControllerUI* window = owner.get()) window->SwitchFloor(floorIndex);
}

#pragma once
// One row of the floors window: the floor's state decides which of its objects show (badges, the enter
// button, the unlock progress); a locked floor shows its unlock title and progress.
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/floors/FloorState.h"

class FloorsControllerUI;

struct ObjectStateDefinition {
    FloorState state = FloorState::UnderConstruction;
    engine::Ref<engine::GameObject> relatedObject;
};

class FloorItemUI : public engine::Component {
public:
    void init(FloorsControllerUI* owner, int index);
    void changeFloorState(FloorState state);
    void OnEnterClick();

    // The state the floor list gives this row's floor now.
    static FloorState StateOf(int index);

    engine::Ref<FloorsControllerUI> owner;
    int floorIndex = 0;
    FloorState floorState = FloorState::UnderConstruction;
    // Authored.
    std::vector<ObjectStateDefinition> objectStateDefinitions;
    engine::Ref<engine::Text> unlockTitleText;
    engine::Ref<engine::Text> unlockProressText;
    engine::Ref<engine::Image> unlockProgressImage;
};

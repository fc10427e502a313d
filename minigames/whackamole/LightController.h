#pragma once
// The two bulb groups around the board: they trade blue and green every colorSwitchTime and flash red
// for mistakeColorTime after a mistake. A bulb is the shape of its lit glass.
#include <vector>

#include "platform/graphics/Shape.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"

class LightController : public engine::Component {
public:
    std::vector<engine::Ref<engine::Shape>> firstBulbGroup;
    std::vector<engine::Ref<engine::Shape>> secondBulbGroup;
    float colorSwitchTime = 0.5f;
    float mistakeColorTime = 0.75f;

    engine::RoutineHandle _colorSwitchRoutine;
    engine::RoutineHandle _emissionRoutine;

    void Start() override;
    void MistakeColorSwitch();

private:
    void StartBlink();
    engine::Routine EmissionRoutine();
    engine::Routine ColorSwitchRoutine();
    engine::Routine MistakeRoutine();
    static void SetGroupEmission(const std::vector<engine::Ref<engine::Shape>>& group, engine::Color c);
    static void TweenGroup(const std::vector<engine::Ref<engine::Shape>>& group, engine::Color c, float duration);

    engine::RoutineHandle _mistakeRoutine;
};

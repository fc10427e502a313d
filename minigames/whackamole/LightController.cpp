#include "minigames/whackamole/LightController.h"

#include "minigames/whackamole/ShapeColorTween.h"
#include "platform/runtime/Serialize.h"
#include "platform/tween/Tweens.h"

using namespace engine;

namespace {
const bool registered = RegisterComponent<LightController, Component>("LightController", [](auto& t) {
    t.field("firstBulbGroup", &LightController::firstBulbGroup);
    t.field("secondBulbGroup", &LightController::secondBulbGroup);
    t.field("colorSwitchTime", &LightController::colorSwitchTime);
    t.field("mistakeColorTime", &LightController::mistakeColorTime);
});
const Color kBlue{0.2f, 0.45f, 1.f, 1.f};
const Color kGreen{0.25f, 0.9f, 0.35f, 1.f};
const Color kRed{1.f, 0.15f, 0.15f, 1.f};
}  // namespace

void LightController::Start() { StartBlink(); }

void LightController::StartBlink() {
    _emissionRoutine = StartRoutine(EmissionRoutine());
    _colorSwitchRoutine = StartRoutine(ColorSwitchRoutine());
}

void LightController::SetGroup(const std::vector<Ref<Shape>>& group, Color c) {
    for (auto& b : group)
        if (Shape* s = b.get()) {
            Tweens::Kill(s);
            s->color = c;
        }
}

void LightController::TweenGroup(const std::vector<Ref<Shape>>& group, Color c, float duration) {
    for (auto& b : group)
        if (Shape* s = b.get()) {
            Tweens::Kill(s);
            whackamole::TweenShapeColor(s, c, duration);
        }
}

Routine LightController::EmissionRoutine() {
    while (true) {
        SetGroup(firstBulbGroup, kBlue);
        co_await WaitForSeconds(colorSwitchTime);
        SetGroup(secondBulbGroup, kGreen);
        co_await WaitForSeconds(colorSwitchTime);
    }
}

Routine LightController::ColorSwitchRoutine() {
    while (true) {
        TweenGroup(firstBulbGroup, kBlue, 0.5f);
        TweenGroup(secondBulbGroup, kGreen, 0.5f);
        co_await WaitForSeconds(colorSwitchTime);
        TweenGroup(firstBulbGroup, kGreen, 0.5f);
        TweenGroup(secondBulbGroup, kBlue, 0.5f);
        co_await WaitForSeconds(colorSwitchTime);
    }
}

void LightController::MistakeColorSwitch() {
    StopRoutine(_colorSwitchRoutine);
    StopRoutine(_emissionRoutine);
    // A mistake during the red flash starts the flash over.
    StopRoutine(_mistakeRoutine);
    _mistakeRoutine = StartRoutine(MistakeRoutine());
}

Routine LightController::MistakeRoutine() {
    co_await EndOfFrame();
    TweenGroup(firstBulbGroup, kRed, 0.2f);
    TweenGroup(secondBulbGroup, kRed, 0.2f);
    co_await WaitForSeconds(mistakeColorTime);
    StartBlink();
}

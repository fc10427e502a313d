/*
 * Runs the bulb animation as routines: one steps the glow, one trades the colours, and a third
 * holds the red flash. Start launches the first two together. A mistake stops whichever of the
 * three are running and starts the flash, which launches the pair again when it ends, so blink and
 * flash do not drive the bulbs at once.
 */
#include "minigames/whackamole/LightController.h"

#include "minigames/whackamole/ShapeColorTween.h"
#include "platform/runtime/Serialize.h"
#include "platform/tween/Tweens.h"

using namespace engine;

namespace {
const bool lightControllerRegistered = RegisterComponent<LightController, Component>("LightController", [](auto& t) {
    t.field("firstBulbGroup", &LightController::firstBulbGroup);
    t.field("secondBulbGroup", &LightController::secondBulbGroup);
    t.field("colorSwitchTime", &LightController::colorSwitchTime);
    t.field("mistakeColorTime", &LightController::mistakeColorTime);
});
const Color kBlue{0.2f, 0.45f, 1.f, 1.f};
const Color kGreen{0.25f, 0.9f, 0.35f, 1.f};
const Color kRed{1.f, 0.15f, 0.15f, 1.f};
const Color kBlueGlow{0.08f, 0.18f, 0.4f, 1.f};
const Color kGreenGlow{0.1f, 0.36f, 0.14f, 1.f};
}  // namespace

void LightController::Start() { StartBlink(); }

void LightController::StartBlink() {
    // Overwrites both handles, so the earlier pair must already be stopped; a lost handle could no
    // longer be used to stop its routine.
    _emissionRoutine = StartRoutine(EmissionRoutine());
    _colorSwitchRoutine = StartRoutine(ColorSwitchRoutine());
}

void LightController::SetGroupEmission(const std::vector<Ref<Shape>>& group, Color c) {
    // The glow is its own channel: the blink's colour tweens on the same bulbs are left running.
    for (auto& b : group)
        if (Shape* s = b.get()) s->emission = c;
}

void LightController::TweenGroup(const std::vector<Ref<Shape>>& group, Color c, float duration) {
    for (auto& b : group)
        if (Shape* s = b.get()) {
            // Without the kill, an unfinished fade and the new one would both write the bulb's
            // colour.
            Tweens::Kill(s);
            whackamole::TweenShapeColor(s, c, duration);
        }
}

Routine LightController::EmissionRoutine() {
    while (true) {
        SetGroupEmission(firstBulbGroup, kBlueGlow);
        co_await WaitForSeconds(colorSwitchTime);
        SetGroupEmission(secondBulbGroup, kGreenGlow);
        co_await WaitForSeconds(colorSwitchTime);
    }
}

Routine LightController::ColorSwitchRoutine() {
    while (true) {
        TweenGroup(firstBulbGroup, kBlue, 0.5f);
        TweenGroup(secondBulbGroup, kGreen, 0.5f);
        // The fades take 0.5 s, so at the default colorSwitchTime of 0.5 one ends just as the next
        // begins.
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
    // The wait includes the 0.2 s fade: at the default 0.75 the bulbs hold full red for about 0.55
    // s before the blink resumes.
    co_await WaitForSeconds(mistakeColorTime);
    StartBlink();
}

/*
 * Polls the object's screen position from an endless routine and toggles its renderer to match.
 * Start caches the Shape and launches Watch, which asks NextVisible for the next state and writes
 * it only when it differs.
 */
#include "ui/behaviours/HideOffScreen.h"

#include "platform/camera/Camera.h"
#include "platform/graphics/Shape.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Transform.h"

using namespace engine;

namespace {
const bool hideOffScreenRegistered = RegisterComponent<HideOffScreen, Component>("HideOffScreen");
}  // namespace

bool HideOffScreen::NextVisible(bool visible, Vec2 p, int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // The left edge carries the gap between hiding and showing: at x = -1000 a visible object
    // stays on (not below -1500), while a hidden one stays off (not yet at -700).
    if (visible) return !(p.x < -1500 || p.y < -1500 || p.x > w + 500 || p.y > h + 200);
    return p.x >= -700 && p.y > -1500 && p.x <= w + 500 && p.y <= h + 200;
}

void HideOffScreen::Start() {
    _renderer.reset(GetComponent<Shape>());
    StartRoutine(Watch());
}

Routine HideOffScreen::Watch() {
    while (true) {
        co_await EndOfFrame();
        Shape* renderer = _renderer.get();
        Camera* camera = Camera::main();
        if (renderer && camera) {
            const Vec3 p = camera->WorldToScreenPoint(transform().position());
            const bool on = NextVisible(renderer->enabled(), Vec2{p.x, p.y}, Screen::width(), Screen::height());
            if (on != renderer->enabled()) renderer->setEnabled(on);
        }
        co_await WaitForSeconds(Random::Range(0.5f, 1.f));
    }
}

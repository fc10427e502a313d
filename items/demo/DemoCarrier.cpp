/*
 * Moves the carrier once per frame, either by input or along its waypoints. Input wins and ends
 * the update early, leaving next and waited as they are, so the walk later resumes where it
 * stopped. Without input, a frame either steps toward the current waypoint or, once there, adds to
 * the wait, and a full wait moves next on.
 */
#include "items/demo/DemoCarrier.h"

#include "items/InventoryVisualizer.h"

#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"
#include "platform/input/Input.h"

using namespace engine;

namespace {
const bool demoCarrierRegistered = RegisterComponent<DemoCarrier, Component>("DemoCarrier", [](auto& t) {
    t.field("_waypoints", &DemoCarrier::_waypoints);
    t.field("_speed", &DemoCarrier::_speed);
    t.field("_wait", &DemoCarrier::_wait);
    t.field("stackingSpeedMultiplier", &DemoCarrier::stackingSpeedMultiplier);
});
}  // namespace

// Its pile is the player's: flights into it follow the player's pickup override.
void DemoCarrier::Start() {
    if (auto viz = GetComponent<InventoryVisualizer>()) viz->SetPlayerInventory();
}

void DemoCarrier::Update() {
    // A held stick (the headless script's "joystick x y", the arrow keys) steers; released, it walks its loop.
    Vec2 stick = Input::system().stickDirection();
    if (stick.sqrMagnitude() < 1e-6f) stick = Vec2{Input::GetAxisRaw("Horizontal"), Input::GetAxisRaw("Vertical")};
    if (stick.sqrMagnitude() > 1e-6f) {
        Vec3 dir{stick.x, 0, stick.y};
        // Only longer vectors are cut: a diagonal of (1, 1) has squared length 2 and becomes about
        // (0.71, 0.71), while a stick held halfway keeps half the speed.
        if (dir.sqrMagnitude() > 1.f) dir = dir.normalized();
        transform().setPosition(transform().position() + dir * (_speed * Time::deltaTime()));
        transform().setRotation(Quat::LookRotation(dir));
        return;
    }
    if (_waypoints.empty()) return;
    // next is only ever counted up, so it wraps here before it serves as an index: with 3
    // waypoints, 3 becomes 0.
    next %= static_cast<int>(_waypoints.size());
    Transform* target = _waypoints[static_cast<size_t>(next)].get();
    if (!target) {
        ++next;
        return;
    }
    Vec3 here = transform().position();
    Vec3 there = target->position();
    there.y = here.y;
    if (Vec3::Distance(here, there) > 1e-3f) {
        // MoveTowards does not overshoot: at speed 3 a 0.02 s frame covers 0.06, so with 0.04 left
        // it stops on the point and the next frame starts the wait.
        transform().setPosition(Vec3::MoveTowards(here, there, _speed * Time::deltaTime()));
        if (Vec3 d = there - here; d.sqrMagnitude() > 1e-6f) transform().setRotation(Quat::LookRotation(d));
        return;
    }
    waited += Time::deltaTime();
    if (waited >= _wait) {
        waited = 0.f;
        ++next;
    }
}

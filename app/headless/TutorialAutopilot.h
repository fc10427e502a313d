#pragma once
// A scripted run's hands on the tutorial: steers the joystick along the tutorial's trail (toward the
// door of a venue to leave or enter, then the target, as the trail leads) and stands still once there, so a run follows
// the steps wherever the floor puts their targets instead of replaying fixed timings.
#include <optional>

#include "platform/math/Vec.h"

class TutorialAutopilot {
public:
    // Within this ground distance of the target the player stands still.
    static constexpr float ArriveDistance = 0.3f;

    // The joystick direction for this frame: toward the waypoint while there is one, else along the
    // trail; zero with no trail shown or once arrived.
    engine::Vec2 Direction();
    // A point to walk to first (around something on the floor in the trail's way).
    void WalkTo(engine::Vec3 point) { _waypoint = point; }

private:
    std::optional<engine::Vec3> _waypoint;
};

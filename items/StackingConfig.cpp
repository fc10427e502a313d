/*
 * Registers the stacking settings by field name for serialization and gives the three curves
 * usable defaults.
 */
#include "items/StackingConfig.h"

#include "platform/runtime/Serialize.h"

using namespace engine;

namespace {
const bool stackingConfigRegistered = RegisterAsset<StackingConfig>("StackingConfig", [](auto& t) {
    t.field("AnimDuration", &StackingConfig::AnimDuration);
    t.field("MaxElevation", &StackingConfig::MaxElevation);
    t.field("MaxLean", &StackingConfig::MaxLean);
    t.field("MaxSpeed", &StackingConfig::MaxSpeed);
    t.field("StackLeanCurve", &StackingConfig::StackLeanCurve);
    // The default keys give 4t(1 - t): 0.75 at a quarter of the way, 1 at the middle and 0 at both
    // ends.
    t.field("ElevationChange", &StackingConfig::ElevationChange);
    t.field("MoveCurve", &StackingConfig::MoveCurve);
    // ResourceDispenser returns this as the player's period; a negative value leaves the player's
    // own speed multiplier in force.
    t.field("PlayerPickupSpeedOverride", &StackingConfig::PlayerPickupSpeedOverride);
    t.field("_pickupDelay", &StackingConfig::_pickupDelay);
});
}  // namespace

// Usable before anything is authored: a straight flight with a small hop and a lean that grows with height.
StackingConfig::StackingConfig()
    : StackLeanCurve(AnimationCurve::Linear(0, 0, 1, 1)),
      ElevationChange(AnimationCurve({Keyframe(0, 0, 4, 4), Keyframe(0.5f, 1, 0, 0), Keyframe(1, 0, -4, -4)})),
      MoveCurve(AnimationCurve::Linear(0, 0, 1, 1)) {}

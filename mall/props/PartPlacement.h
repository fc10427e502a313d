#pragma once
// The flight of a delivered item's child parts (jacuzzi bottles, spa-bed stones) onto their authored
// targets: each part leaves a little early or late, arcs up by half a unit on the way and lands exactly
// on its target. It stops when the item goes.
#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/Transform.h"

class Prop;

namespace part_placement {
// Parts beyond the targets (or targets beyond the parts) are left alone.
engine::Routine PlaceParts(engine::Ref<Prop> prop, std::vector<engine::Ref<engine::Transform>> targets,
                           engine::AnimationCurve curve, float duration);
// The lift of an arc at elapsed time e of d.
float ArcLift(float elapsed, float duration);
}  // namespace part_placement

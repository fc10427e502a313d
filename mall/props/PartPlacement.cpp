/*
 * Moves an item's child parts to their targets over several frames. Poses and random offsets are
 * fixed up front, each frame blends from them, and a last step sets the exact end pose.
 */
#include "mall/props/PartPlacement.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "items/Prop.h"
#include "platform/math/Quat.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Time.h"

using namespace engine;

namespace part_placement {

float ArcLift(float elapsed, float duration) {
    // Half a sine wave: 0 at both ends and 0.5 at the middle, for instance at 0.3 s of 0.6 s. The
    // check avoids dividing by zero.
    return duration > 0 ? 0.5f * std::sin(std::numbers::pi_v<float> * elapsed / duration) : 0.f;
}

// The arguments are taken by value because the routine outlives the call that starts it.
Routine PlaceParts(Ref<Prop> prop, std::vector<Ref<Transform>> targets, AnimationCurve curve, float duration) {
    Prop* item = prop.get();
    if (!item) co_return;
    struct Part {
        Ref<Transform> part, target;
        Vec3 position;
        Quat rotation;
        float startOffset, finishOffset;
    };
    std::vector<Part> parts;
    const std::vector<Ref<Transform>>& children = item->Children();
    if (children.size() != targets.size())
        Log::Warning("[PROPS] " + item->gameObject().name() + " has " + std::to_string(children.size()) + " parts for " +
                     std::to_string(targets.size()) + " places");
    for (size_t i = 0; i < std::min(children.size(), targets.size()); ++i) {
        Transform* part = children[i].get();
        if (!part || !targets[i]) continue;
        const float startOffset = Random::Range(0.f, 0.15f);
        const float finishOffset = Random::Range(-0.1f, 0.15f);
        // The starting pose is kept so that each frame blends from a fixed origin, not from the
        // last frame's result.
        parts.push_back({children[i], targets[i], part->position(), part->rotation(), startOffset, finishOffset});
    }
    const float start = Time::time();
    for (float e = 0; e < duration; e = Time::time() - start) {
        if (!prop) co_return;
        for (Part& p : parts) {
            Transform* part = p.part.get();
            Transform* target = p.target.get();
            if (!part || !target) continue;
            // With a duration of 0.6 and both offsets at 0.15, the first frame evaluates the curve
            // at 0.15 / 0.75 = 0.2. The finish offset can be as low as -0.1, so the duration must
            // exceed 0.1 to keep the divisor positive.
            const float c = curve.Evaluate((e + p.startOffset) / (duration + p.finishOffset));
            part->setPosition(Vec3::Lerp(p.position, target->position(), c) + Vec3{0, ArcLift(e, duration), 0});
            part->setRotation(Quat::Slerp(p.rotation, target->rotation(), c));
        }
        co_await NextFrame();
    }
    if (!prop) co_return;
    for (Part& p : parts)
        if (Transform* part = p.part.get(); part && p.target)
            part->SetPositionAndRotation(p.target->position(), p.target->rotation());
}

}  // namespace part_placement

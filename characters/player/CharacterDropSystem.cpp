/*
 * Draws one entry with a chance proportional to its weight, creates its template near the
 * character and animates it with two separate sequences that run side by side for a second, one
 * for height and one for rotation. `Drop` returns at once, while the object is still moving.
 */
#include "characters/player/CharacterDropSystem.h"

#include "platform/runtime/Random.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"

using namespace engine;

namespace {
const bool entryRegistered = RegisterRecord<CharacterDropSystem::DropEntry>("DropEntry", [](auto& t) {
    t.field("dropChanceFactor", &CharacterDropSystem::DropEntry::dropChanceFactor);
    t.field("droppedObject", &CharacterDropSystem::DropEntry::droppedObject);
    t.field("rotationOffset", &CharacterDropSystem::DropEntry::rotationOffset);
    t.field("positionOffset", &CharacterDropSystem::DropEntry::positionOffset);
});
const bool characterDropSystemRegistered = RegisterComponent<CharacterDropSystem, Component>("CharacterDropSystem", [](auto& t) {
    t.field("allDropPossibilities", &CharacterDropSystem::allDropPossibilities);
});
}  // namespace

GameObject* CharacterDropSystem::Drop() {
    float total = 0;
    for (const DropEntry& e : allDropPossibilities) total += e.dropChanceFactor;
    const float r = Random::Range(0.f, total);
    const DropEntry* chosen = nullptr;
    float sum = 0;
    for (const DropEntry& e : allDropPossibilities) {
        // Each entry covers a stretch as long as its weight. With weights 1 and 3 the total is 4,
        // and a draw of 2.5 misses 0 to 1 and lands in 1 to 4, the second entry. Both comparisons
        // are strict, so a weight of zero is never chosen.
        if (sum < r && r < sum + e.dropChanceFactor) {
            chosen = &e;
            break;
        }
        sum += e.dropChanceFactor;
    }
    // An entry without a template still takes its share of the draw, and so acts as a chance of no
    // drop.
    if (!chosen || !chosen->droppedObject) return nullptr;

    const Vec3 at = transform().position();
    // Only x and z are relative to the character; the offset's y is used as the height itself.
    const Vec3 place{at.x + chosen->positionOffset.x, chosen->positionOffset.y, at.z + chosen->positionOffset.z};
    GameObject* dropped = world().Instantiate(*chosen->droppedObject, place, Quat::Euler(chosen->rotationOffset));
    Transform& t = dropped->transform();
    const float height = t.position().y;
    Sequence::Create()
        .Append(DOMoveY(t, height + 4.f, 0.5f).SetEase(Ease::OutCubic))
        .Append(DOMoveY(t, height, 0.5f).SetEase(Ease::InCubic));
    // Applied twice as a relative turn: with no offset, 180 and 180 degrees bring the object back
    // to its starting rotation.
    const Vec3 spin = chosen->rotationOffset + Vec3{180, 180, 180};
    Sequence::Create()
        .Append(DORotate(t, spin, 0.5f, RotateMode::FastBeyond360).SetRelative().SetEase(Ease::InElastic))
        .Append(DORotate(t, spin, 0.5f, RotateMode::FastBeyond360).SetRelative().SetEase(Ease::OutElastic));
    return dropped;
}

/*
 * Plays the jacuzzi's show once an item and a customer are both present, whichever comes first.
 * OnItemPlaced remembers the item and OnCustomerArrived starts two routines side by side, one for
 * the bottles and one for the water. OnItemConsumed stops both, forgets the item and resets the
 * scene objects for the next round.
 */
#include "mall/props/JakuziPropAnims.h"

#include "items/Prop.h"
#include "mall/props/PartPlacement.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"

using namespace engine;

namespace {
const bool jakuziPropAnimsRegistered = RegisterComponent<JakuziPropAnims, PropAnims>("JakuziPropAnims", [](auto& t) {
    t.field("bottlePositions", &JakuziPropAnims::bottlePositions);
    t.field("_waterTransform", &JakuziPropAnims::_waterTransform);
    t.field("_waterEmpty", &JakuziPropAnims::_waterEmpty);
    t.field("_waterFull", &JakuziPropAnims::_waterFull);
    t.field("_waterBalloons", &JakuziPropAnims::_waterBalloons);
    t.field("_cleanParticles", &JakuziPropAnims::_cleanParticles);
    t.field("_jakuziAnimator", &JakuziPropAnims::_jakuziAnimator);
    t.field("_bottleAnimCurve", &JakuziPropAnims::_bottleAnimCurve);
});
constexpr float kBottleDuration = 0.6f;
constexpr float kWaterDuration = 1.2f;
}  // namespace

void JakuziPropAnims::StartInternal() {
    if (Transform* water = _waterTransform.get()) water->gameObject().SetActive(false);
}

void JakuziPropAnims::OnItemPlaced(Prop* prop) {
    _currentProp.reset(prop);
    // The customer was here first, so the arrival is replayed now that there is an item. The null
    // argument is fine because the handler ignores it.
    if (ZoneHasCustomer()) OnCustomerArrived(nullptr);
}

void JakuziPropAnims::OnCustomerArrived(Component*) {
    // With no item yet there is nothing to fly; OnItemPlaced calls back here later.
    if (!_currentProp) return;
    // Stops an earlier run so that two routines never move the same bottles or water.
    StopPlacement();
    _bottles = StartRoutine(part_placement::PlaceParts(_currentProp, bottlePositions, _bottleAnimCurve, kBottleDuration));
    _water = StartRoutine(FillWater(kWaterDuration));
    if (ParticleSystem* balloons = _waterBalloons.get()) balloons->Play();
    if (Animator* animator = _jakuziAnimator.get()) animator->SetTrigger("Start");
}

void JakuziPropAnims::OnItemConsumed(Prop*, int) {
    // The item goes back to the pool: its bottles stop flying.
    StopPlacement();
    // Forgetting the item keeps the next arrival from starting the show with a consumed one.
    _currentProp.reset();
    if (Transform* water = _waterTransform.get()) water->gameObject().SetActive(false);
    if (ParticleSystem* balloons = _waterBalloons.get()) balloons->Stop(true, ParticleSystemStopBehavior::StopEmitting);
    if (ParticleSystem* clean = _cleanParticles.get()) clean->Play();
    if (Animator* animator = _jakuziAnimator.get()) animator->SetTrigger("Reset");
}

void JakuziPropAnims::StopPlacement() {
    if (_bottles) StopRoutine(_bottles);
    if (_water) StopRoutine(_water);
}

Routine JakuziPropAnims::FillWater(float duration) {
    Transform* water = _waterTransform.get();
    Transform* empty = _waterEmpty.get();
    Transform* full = _waterFull.get();
    // The water stays hidden when it or either of its two end markers is not set.
    if (!water || !empty || !full) co_return;
    water->gameObject().SetActive(true);
    // Moved to the empty pose at once so that the water does not show where the last fill left it.
    water->setPosition(empty->position());
    water->setLocalScale(empty->localScale());
    const float start = Time::time();
    for (float e = 0; e < duration; e = Time::time() - start) {
        // The references are read again after each wait, since an object may have gone in the
        // meantime.
        water = _waterTransform.get();
        empty = _waterEmpty.get();
        full = _waterFull.get();
        if (!water || !empty || !full) co_return;
        // Runs from 0 to just under 1: 0.3 s into a 1.2 s fill gives 0.25.
        const float k = e / duration;
        water->setPosition(Vec3::Lerp(empty->position(), full->position(), k));
        water->setLocalScale(Vec3::Lerp(empty->localScale(), full->localScale(), k));
        co_await NextFrame();
    }
    if (!_waterTransform || !_waterFull) co_return;
    // The loop ends before k reaches 1, so the full pose is set exactly here.
    _waterTransform->setPosition(_waterFull->position());
    _waterTransform->setLocalScale(_waterFull->localScale());
}

/*
 * Plays the sunbed's towel show from two triggers that may come in either order: a placed item and
 * an arriving customer. The item is remembered in _currentProp, and the routine starts once both
 * are there. PlaceTowel hides the item's first child, flies the bed's towel along an arc and then
 * triggers the roll. Consuming the item stops the routine and puts the item's part, the towel and
 * the animator back.
 */
#include "mall/props/SunbedPropAnims.h"

#include "items/Prop.h"
#include "mall/props/PartPlacement.h"
#include "platform/anim/Animator.h"
#include "platform/math/Quat.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"

using namespace engine;

namespace {
const bool sunbedPropAnimsRegistered = RegisterComponent<SunbedPropAnims, PropAnims>("SunbedPropAnims", [](auto& t) {
    t.field("bedTowel", &SunbedPropAnims::bedTowel);
    t.field("bedTowelRestTransform", &SunbedPropAnims::bedTowelRestTransform);
    t.field("bedTowelInitialTransform", &SunbedPropAnims::bedTowelInitialTransform);
    t.field("towelAnimator", &SunbedPropAnims::towelAnimator);
    t.field("towelAnimCurve", &SunbedPropAnims::towelAnimCurve);
});
constexpr float kTowelDuration = 0.6f;
constexpr float kRollDelay = 0.2f;

Transform* FirstPart(Prop* prop) {
    if (!prop || prop->Children().empty()) return nullptr;
    return prop->Children().front().get();
}
}  // namespace

void SunbedPropAnims::OnItemPlaced(Prop* prop) {
    _currentProp.reset(prop);
    // Covers a customer who came before the item; one who comes later reaches the same call
    // directly.
    if (ZoneHasCustomer()) OnCustomerArrived(nullptr);
}

void SunbedPropAnims::OnCustomerArrived(Component*) {
    Log::Info(Format::Compose("Customer arrived at {0}", gameObject().instanceId()));
    if (!_currentProp) return;
    // Two routines would both move the one towel, so the earlier one is stopped first.
    if (_towel) StopRoutine(_towel);
    _towel = StartRoutine(PlaceTowel(_currentProp, kTowelDuration));
}

void SunbedPropAnims::OnItemConsumed(Prop* prop, int) {
    if (_towel) StopRoutine(_towel);
    // Undoes the hiding done by PlaceTowel, so the prop leaves here with its first child active
    // again.
    if (Transform* part = FirstPart(prop)) part->gameObject().SetActive(true);
    _currentProp.reset();
    if (Animator* animator = towelAnimator.get()) animator->SetTrigger("Reset");
    if (GameObject* towel = bedTowel.get()) towel->SetActive(false);
}

Routine SunbedPropAnims::PlaceTowel(Ref<Prop> prop, float duration) {
    if (Transform* part = FirstPart(prop.get())) part->gameObject().SetActive(false);
    GameObject* towel = bedTowel.get();
    if (!towel || !bedTowelRestTransform || !bedTowelInitialTransform) co_return;
    towel->SetActive(true);
    const float start = Time::time();
    for (float e = 0; e < duration; e = Time::time() - start) {
        Transform* from = bedTowelInitialTransform.get();
        Transform* to = bedTowelRestTransform.get();
        // The references are read again each frame, since an object may be destroyed between two
        // frames.
        if (!bedTowel || !from || !to) co_return;
        // The curve gets the elapsed share: 0.3 s of 0.6 s gives 0.5.
        const float c = towelAnimCurve.Evaluate(e / duration);
        bedTowel->transform().setPosition(Vec3::Lerp(from->position(), to->position(), c) +
                                          Vec3{0, part_placement::ArcLift(e, duration), 0});
        bedTowel->transform().setRotation(Quat::Slerp(from->rotation(), to->rotation(), c));
        co_await NextFrame();
    }
    if (!bedTowel || !bedTowelRestTransform) co_return;
    // The loop ends once the time is reached or passed, without drawing that last step, so the
    // towel is set exactly at rest here.
    bedTowel->transform().SetPositionAndRotation(bedTowelRestTransform->position(), bedTowelRestTransform->rotation());
    co_await WaitForSeconds(kRollDelay);
    if (Animator* animator = towelAnimator.get()) animator->SetTrigger("Roll");
}

/*
 * Holds the activation state that the concrete movements share and turns a walking speed into
 * animator parameters. `Start` caches the parameter hashes that `SetAnimator` uses, so an
 * overriding `Start` has to call this one. The empty hooks let a derived movement implement only
 * what it needs.
 */
#include "characters/movement/CharacterMovementSystem.h"

#include "characters/Character.h"
#include "platform/anim/Animator.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"

using namespace engine;

namespace {

const bool characterMovementSystemRegistered = RegisterComponent<CharacterMovementSystem, Component>("CharacterMovementSystem", [](auto& t) {
    t.field("_character", &CharacterMovementSystem::_character);
    t.field("_acceleration", &CharacterMovementSystem::_acceleration);
    t.field("_maxSpeed", &CharacterMovementSystem::_maxSpeed);
});

}  // namespace

void CharacterMovementSystem::Start() {
    _speed = 0;
    _isActivated = true;
    _speedIndex = Animator::StringToHash("Speed");
    _idleWeightIndex = Animator::StringToHash("IdleWeight");
    _runWeightIndex = Animator::StringToHash("RunWeight");
}

void CharacterMovementSystem::Toggle(bool on, const void* key, bool force) {
    _isActivated = on;
    // Blockers are a set of addresses: a party that switches off twice is held once, and it has to
    // pass the same pointer to be released.
    if (!on) _blockers.insert(key);
    else if (force) _blockers.clear();
    else _blockers.erase(key);
}

void CharacterMovementSystem::OnCharacterKilled(Character*) {}
bool CharacterMovementSystem::IsReadyForAction() const { return true; }
void CharacterMovementSystem::ApplyForce(Vec3, float) {}
void CharacterMovementSystem::Move() {}
void CharacterMovementSystem::WarpTo(Vec3) {}

void CharacterMovementSystem::SetAnimator(float disposition) {
    Animator* animator = _character ? _character->Animator() : nullptr;
    if (!animator) return;
    // While swimming the pose keeps its own speed.
    if (!_swimming) animator->SetFloat(_speedIndex, disposition);
    // The threshold is strict and there is no blend: 1.0 gives full idle weight, 1.2 full run
    // weight. Unlike the speed, both weights are written while swimming too.
    const bool running = disposition > 1.f;
    animator->SetFloat(_idleWeightIndex, running ? 0.f : 1.f);
    animator->SetFloat(_runWeightIndex, running ? 1.f : 0.f);
}

void CharacterMovementSystem::ToggleSwimming(bool on) {
    _swimming = on;
    if (Animator* animator = _character ? _character->Animator() : nullptr) animator->SetBool("Swimming", on);
    Log::Info(Format::Compose("Toggle Swim: {0}", on));
}

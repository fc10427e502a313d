/*
 * Drives the player's capsule from the direction written into _direction and keeps the walking
 * animation in step. Move ramps _speed up and passes the velocity to the capsule, while
 * AutomatedMove runs a routine that writes the transform directly. Both report to the animator
 * through FeedAnimator, which filters out repeats. WarpTo is the way to jump to a point without
 * sweeping the capsule there.
 */
#include "characters/player/PlayerMovementSystem.h"

#include <algorithm>
#include <cmath>

#include "characters/Character.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

using namespace engine;

namespace {
const bool playerMovementSystemRegistered = RegisterComponent<PlayerMovementSystem, CharacterMovementSystem>("PlayerMovementSystem");

// The animator's locomotion value while the player walks.
constexpr float WalkingDisposition = 5.f;

float groundDistance(Vec3 a, Vec3 b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z)); }
}  // namespace

void PlayerMovementSystem::SetPlaybackSpeed(float value) {
    // A maximum speed of 5 plays the animation at its normal rate, and 4 plays it at 0.8.
    if (Character* c = GetCharacter())
        if (Animator* a = c->Animator()) a->speed = value / 5.f;
}

void PlayerMovementSystem::FeedAnimator(float disposition) {
    Character* c = GetCharacter();
    const void* animator = c ? c->Animator() : nullptr;
    // The animator is compared as well as the value, so a replaced animator is fed again. The
    // stored value starts at -1, which lets the first 0 through.
    if (animator == _fedAnimator && disposition == _fedDisposition) return;
    _fedAnimator = animator;
    _fedDisposition = disposition;
    SetAnimator(disposition);
}

void PlayerMovementSystem::SetMaxSpeed(float value) {
    CharacterMovementSystem::SetMaxSpeed(value);
    SetPlaybackSpeed(value);
}

void PlayerMovementSystem::Start() {
    _characterController.reset(GetComponent<CharacterController>());
    CharacterMovementSystem::Start();
}

void PlayerMovementSystem::OnCharacterKilled(Character*) {
    _isActivated = false;
    if (CharacterController* c = Controller()) c->setEnabled(false);
}

void PlayerMovementSystem::Move() {
    // A blocked player loses its built-up speed and accelerates from zero afterwards.
    if (!_isActivated || !_blockers.empty()) {
        _speed = 0;
        _moving = false;
        FeedAnimator(0);
        return;
    }
    // The controller writes either a unit vector or zero, so this threshold separates the two
    // cleanly.
    if (_direction.sqrMagnitude() > 0.1f) {
        // With an acceleration of 10 and a frame of 0.02 s, the speed gains 0.2 per frame until it
        // reaches the maximum.
        _speed = std::min(MaxSpeed(), _speed + _acceleration * Time::deltaTime());
        const Vec3 velocity = _direction * _speed;
        if (CharacterController* c = Controller()) c->SimpleMove(velocity);
        // A zero velocity gives no point to look at, so the facing is kept.
        if (velocity.sqrMagnitude() > 0.f) transform().LookAt(transform().position() + velocity);
        _moving = true;
    } else {
        _speed = 0;
        _moving = false;
    }
    FeedAnimator(_speed > 0 ? WalkingDisposition : 0.f);
}

void PlayerMovementSystem::WarpTo(Vec3 position) {
    CharacterController* c = Controller();
    if (c) c->setEnabled(false);
    transform().setPosition(position);
    if (c) c->setEnabled(true);
}

void PlayerMovementSystem::AutomatedMove(Vec3 target, Vec3 lookAtAfter, float speed) {
    // The earlier walk is stopped first so that two routines never write the position in turns.
    StopRoutine(_automatedMoveRoutine);
    _automatedMoveRoutine = StartRoutine(AutomatedMoveRoutine(target, lookAtAfter, speed));
}

Routine PlayerMovementSystem::AutomatedMoveRoutine(Vec3 target, Vec3 lookAtAfter, float speed) {
    const Vec3 start = transform().position();
    // A walk that cannot get anywhere (speed 0 or less) would never end: it arrives at once instead.
    const float duration = speed > 0.f && std::isfinite(speed) ? groundDistance(start, target) / speed : 0.f;
    FeedAnimator(WalkingDisposition);
    float elapsed = 0;
    // A distance of 10 at speed 4 takes 2.5 s. With a duration of 0 the loop is skipped, so the
    // division inside never sees a zero.
    while (elapsed < duration) {
        transform().setPosition(start + (target - start) * std::clamp(elapsed / duration, 0.f, 1.f));
        co_await NextFrame();
        elapsed += Time::deltaTime();
    }
    // The last frame can step past the duration, so the exact target is written here.
    transform().setPosition(target);
    FeedAnimator(0);
    const Vec3 facing{lookAtAfter.x, 0, lookAtAfter.z};
    if (facing.sqrMagnitude() > 0.f) transform().setForward(facing);
}

#pragma once
// Tween shortcuts for transforms. Each tween's target is the transform: Tweens::Kill(&transform)
// stops them and they die silently with it. Move and rotate work in world space, the Local ones in the
// parent's space; scale, punches and shakes act on the local values.
#include "platform/runtime/Transform.h"
#include "platform/tween/Tween.h"

namespace engine {

enum class RotateMode {
    Fast,           // the short way to the end rotation
    FastBeyond360,  // Euler angles blended as numbers: 0 -> 720 on y spins twice
    WorldAxisAdd,   // turns by the given angles about the world axes (the parent's for DOLocalRotate)
    LocalAxisAdd,   // turns by the given angles about the transform's own axes, beyond 360 allowed
};

Tween DOMove(Transform& t, Vec3 to, float duration);
Tween DOMoveX(Transform& t, float to, float duration);
Tween DOMoveY(Transform& t, float to, float duration);
Tween DOMoveZ(Transform& t, float to, float duration);
Tween DOLocalMove(Transform& t, Vec3 to, float duration);
Tween DOLocalMoveX(Transform& t, float to, float duration);
Tween DOLocalMoveY(Transform& t, float to, float duration);
Tween DOLocalMoveZ(Transform& t, float to, float duration);

Tween DOScale(Transform& t, Vec3 to, float duration);
Tween DOScale(Transform& t, float to, float duration);  // all three axes
Tween DOScaleX(Transform& t, float to, float duration);
Tween DOScaleY(Transform& t, float to, float duration);
Tween DOScaleZ(Transform& t, float to, float duration);

// Euler angles in degrees. SetRelative adds them to the start angles (Fast, FastBeyond360); the Add
// modes are relative anyway.
Tween DORotate(Transform& t, Vec3 toEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform& t, Vec3 toEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween DORotateQuaternion(Transform& t, Quat to, float duration);
Tween DOLocalRotateQuaternion(Transform& t, Quat to, float duration);
// Turns to face a world point (read when the tween starts).
Tween DOLookAt(Transform& t, Vec3 towards, float duration, Vec3 up = Vec3::up());

// Punches: out by `punch` and back, vibrating `vibrato` times a second; elasticity 0..1 is how far it
// swings past the start on the way back. They always end on the start value.
Tween DOPunchPosition(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween DOPunchScale(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween DOPunchRotation(Transform& t, Vec3 punchEuler, float duration, int vibrato = 10, float elasticity = 1);

// Shakes: random offsets within `strength` per axis (degrees for rotation), `vibrato` a second, each
// turned up to `randomness` degrees from straight back; fadeOut shrinks them over the duration. They
// always end on the start value.
Tween DOShakePosition(Transform& t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                      bool fadeOut = true);
Tween DOShakePosition(Transform& t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                      bool fadeOut = true);
Tween DOShakeRotation(Transform& t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                      bool fadeOut = true);
Tween DOShakeRotation(Transform& t, float duration, float strength = 90, int vibrato = 10, float randomness = 90,
                      bool fadeOut = true);
Tween DOShakeScale(Transform& t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                   bool fadeOut = true);
Tween DOShakeScale(Transform& t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                   bool fadeOut = true);

// numJumps hops of height jumpPower on the way to `end`, landing exactly on it. The ease drives the
// travel; the hops keep even time.
Tween DOJump(Transform& t, Vec3 end, float jumpPower, int numJumps, float duration);
Tween DOLocalJump(Transform& t, Vec3 end, float jumpPower, int numJumps, float duration);

}  // namespace engine

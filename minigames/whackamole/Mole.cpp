/*
 * Moves one mole and its lids through timed routines. SetMoleActive starts either a rise or a
 * fake-out, and a rise holds isActivated true for as long as the mole can be hit. A hit swaps that
 * flag for isInRecovery, stops the rise and runs its own sequence; the controller picks only moles
 * with both flags down. A tap on a lid runs a separate penalty sequence that changes neither flag.
 * Both sequences go through the controller for the hammer and the sound.
 */
#include "minigames/whackamole/Mole.h"

#include "minigames/whackamole/MusicPlayer.h"
#include "minigames/whackamole/ShapeColorTween.h"
#include "minigames/whackamole/WhackAMoleController.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Serialize.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

using namespace engine;

namespace {
const bool moleRegistered = RegisterComponent<Mole, Component>("Mole", [](auto& t) {
    t.field("whackController", &Mole::whackController);
    t.field("activationOffset", &Mole::activationOffset);
    t.field("moleMovementTime", &Mole::moleMovementTime);
    t.field("moleActiveTimeSpan", &Mole::moleActiveTimeSpan);
    t.field("moleRecoveryTime", &Mole::moleRecoveryTime);
    t.field("moleYPos", &Mole::moleYPos);
    t.field("moleActiveYPos", &Mole::moleActiveYPos);
    t.field("easeFunctionUp", &Mole::easeFunctionUp);
    t.field("easeFunctionDown", &Mole::easeFunctionDown);
    t.field("leftCap", &Mole::leftCap);
    t.field("rightCap", &Mole::rightCap);
    t.field("lampMesh", &Mole::lampMesh);
    t.field("stunParticle", &Mole::stunParticle);
    t.field("whackFx", &Mole::whackFx);
});
}  // namespace

const Color Mole::Grey{0.45f, 0.45f, 0.45f, 1.f};
const Color Mole::Yellow{1.f, 0.85f, 0.1f, 1.f};
const Color Mole::Green{0.2f, 0.9f, 0.3f, 1.f};
const Color Mole::Red{1.f, 0.15f, 0.15f, 1.f};

void Mole::Start() {
    if (Shape* lamp = lampMesh.get()) lamp->color = Grey;
}

float Mole::Speed() const {
    WhackAMoleController* c = whackController.get();
    return c ? c->speedMultiplier : 1.f;
}

void Mole::MoveTo(float y, float duration, Ease ease) { DOLocalMoveY(transform(), y, duration).SetEase(ease); }

void Mole::Lamp(Color c) {
    Shape* lamp = lampMesh.get();
    if (!lamp) return;
    // A lamp fade still running would keep writing its colour against the new one.
    Tweens::Kill(lamp);
    whackamole::TweenShapeColor(lamp, c, 0.05f);
}

void Mole::MoveCaps(GameObject* left, GameObject* right, float depth, float duration) {
    // The halves mirror each other: at depth 0.2 the left goes to z 0.2 and the right to -0.2.
    // GateOpenClose uses 0.1 as closed.
    if (left) DOLocalMoveZ(left->transform(), depth, duration).SetEase(Ease::Linear);
    if (right) DOLocalMoveZ(right->transform(), -depth, duration).SetEase(Ease::Linear);
}

void Mole::GateOpenClose(bool isOpening, GameObject* left, GameObject* right, float duration) {
    MoveCaps(left, right, isOpening ? 0.2f : 0.1f, duration);
}

void Mole::SetMoleActive(bool isFakeoutActive) {
    WhackAMoleController* c = whackController.get();
    const int chance = c ? c->FakeoutChance : 15;
    // The draw runs from 0 to 99, so a chance of 15 lets 0 to 15 through, 16 draws in 100.
    if (isFakeoutActive && Random::Range(0, 100) <= chance) {
        _fakeoutRoutine = StartRoutine(Fakeout());
        return;
    }
    _activationRoutine = StartRoutine(Rise());
}

Routine Mole::Rise() {
    // Read once, so a speed change during the rise does not alter this mole's timing. With the
    // defaults and a multiplier of 1 the mole can be hit from 0.3 s, is sent down at 0.8 s and
    // stops being hittable at 1.3 s.
    const float m = Speed();
    GateOpenClose(true, leftCap.get(), rightCap.get(), 0.1f);
    MoveTo(moleActiveYPos, (activationOffset + moleMovementTime) * m, easeFunctionUp);
    co_await WaitForSeconds(activationOffset * m);
    isActivated = true;
    Lamp(Yellow);
    co_await WaitForSeconds(moleActiveTimeSpan * 0.5f * m);
    MoveTo(moleYPos, moleMovementTime, easeFunctionDown);
    co_await WaitForSeconds(moleActiveTimeSpan * 0.5f * m);
    GateOpenClose(false, leftCap.get(), rightCap.get(), 0.5f);
    isActivated = false;
    Lamp(Grey);
    co_await WaitForSeconds(1.f);
}

Routine Mole::Fakeout() {
    MoveCaps(leftCap.get(), rightCap.get(), 0.15f, 0.4f);
    co_await WaitForSeconds(0.4f);
    MoveCaps(leftCap.get(), rightCap.get(), 0.1f, 0.4f);
}

void Mole::SetMoleWhacked() {
    if (!isActivated || isInRecovery) return;
    // Rise has to stop, or its later steps would close the lids and turn the lamp grey in the
    // middle of the hit sequence. The flags change before Whacked starts, so a second tap is
    // refused at once.
    StopRoutine(_activationRoutine);
    if (WhackAMoleController* c = whackController.get()) ++c->whackedMoles;
    Tweens::Kill(&transform());
    isActivated = false;
    isInRecovery = true;
    StopRoutine(_hitRoutine);
    _hitRoutine = StartRoutine(Whacked());
}

void Mole::SwingHammer() {
    if (WhackAMoleController* c = whackController.get()) c->SwingHammer(transform().position() + Vec3{0, 0.3f, 0});
}

void Mole::PlayHitFx(const char* clip) {
    if (!whackFx.empty()) {
        ParticleSystem* fx = whackFx[static_cast<size_t>(Random::Range(0, static_cast<int>(whackFx.size())))].get();
        if (fx) fx->Play();
    }
    WhackAMoleController* c = whackController.get();
    if (MusicPlayer* music = c ? c->musicPlayer.get() : nullptr) music->PlayOneShot(clip);
}

Routine Mole::Whacked() {
    SwingHammer();
    // The hammer gets 0.1 s to swing before the hit shows; the point was already counted at the
    // tap.
    co_await WaitForSeconds(0.1f);
    PlayHitFx("Whack");
    Lamp(Green);
    DOShakeRotation(transform(), 0.4f, Vec3{10, 10, 10}, 10, 90, true);
    co_await WaitForSeconds(0.3f);
    if (ParticleSystem* stun = stunParticle.get()) stun->Play();
    MoveTo(moleYPos, moleRecoveryTime - activationOffset, easeFunctionDown);
    // The sink takes moleRecoveryTime - activationOffset, 0.7 s by default, so it ends 0.3 s
    // before this 1 s wait does. The mole is free again about 1.4 s after the tap.
    co_await WaitForSeconds(moleRecoveryTime);
    GateOpenClose(false, leftCap.get(), rightCap.get(), 0.5f);
    Lamp(Grey);
    isInRecovery = false;
    if (ParticleSystem* stun = stunParticle.get()) stun->Stop();
}

void Mole::StartMistakeHit() {
    StopRoutine(_fakeoutRoutine);
    StartRoutine(MistakeHit());
}

Routine Mole::MistakeHit() {
    SwingHammer();
    co_await WaitForSeconds(0.1f);
    PlayHitFx("Mistake");
    Lamp(Red);
    MoveTo(moleYPos, 0.5f, easeFunctionDown);
    co_await WaitForSeconds(0.5f);
    Lamp(Grey);
}

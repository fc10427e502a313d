/*
 * Turns taps into flaps and physics contacts into game events. Update takes input only once the
 * manager has isGameStarted set; the first tap goes through FirstTap, which starts the run, and
 * later ones go straight to Flap. A trigger reports a point, and a collision starts the manager's
 * Crashed routine, which later calls StopRB. ResetBird makes the next tap a first tap again.
 */
#include "minigames/glide/GlideBird.h"

#include <algorithm>

#include "minigames/glide/GlideGameManager.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/vendors/Haptics.h"

using namespace engine;

namespace {
const bool glideBirdRegistered = RegisterComponent<GlideBird, Component>("GlideBird", [](auto& t) {
    t.field("jumpForce", &GlideBird::jumpForce);
    t.field("rotationMultiplier", &GlideBird::rotationMultiplier);
    t.field("tutorialCanvas", &GlideBird::tutorialCanvas);
});

void HideHint(Ref<GameObject> hint) {
    if (hint) hint->SetActive(false);
}
}  // namespace

// With a multiplier of 10, vy = -5 gives 20 - 50 = -30, and -11 or faster is held at -90. A rising
// bird clamps to 0 and gets 20.
float GlideBird::FallAngle(float vy, float multiplier) { return 20.f - std::clamp(-vy * multiplier, 0.f, 110.f); }

void GlideBird::Awake() { _rigidbody.reset(GetComponent<Rigidbody2D>()); }

void GlideBird::Update() {
    GlideGameManager* game = GlideGameManager::instance.get();
    if (!game || !game->isGameStarted) return;
    if (Input::GetMouseButtonDown(0)) {
        // After a crash IsPlaying is false but _isFirstInput is still true, so taps do nothing
        // until ResetBird clears it.
        if (!game->IsPlaying && !_isFirstInput) FirstTap();
        else if (game->IsPlaying) Flap();
    }
    if (_rigidbody && _rigidbody->velocity().y < 0) SetAngle(FallAngle(_rigidbody->velocity().y, rotationMultiplier));
}

void GlideBird::FirstTap() {
    if (GameObject* hint = tutorialCanvas.get()) {
        Ref<GameObject> h(hint);
        DOScale(hint->transform(), 0.f, 0.4f).OnComplete([h] { HideHint(h); });
    }
    // The body must be dynamic before the flap below, since gravity and impulses do not move a
    // kinematic one.
    if (_rigidbody) _rigidbody->setBodyType(RigidbodyType2D::Dynamic);
    _isFirstInput = true;
    if (GlideGameManager* game = GlideGameManager::instance.get()) game->GameStarted();
    Flap();
}

void GlideBird::Flap() {
    Haptics::Instance().Light();
    DORotate(transform(), Vec3{0, 0, 20}, 0.1f);
    if (!_rigidbody) return;
    // Clearing the velocity first gives every flap the same lift, however fast the bird was
    // falling.
    _rigidbody->setVelocity({0, 0});
    _rigidbody->AddForce({0, jumpForce}, ForceMode2D::Impulse);
}

void GlideBird::SetAngle(float degrees) { transform().setRotation(Quat::Euler(0, 0, degrees)); }

void GlideBird::StopRB() {
    if (!_rigidbody) return;
    _rigidbody->setBodyType(RigidbodyType2D::Kinematic);
    _rigidbody->setVelocity({0, 0});
    _rigidbody->setAngularVelocity(0);
}

void GlideBird::ResetBird() {
    // A flap's rotation tween may still be running and would turn the bird away from the angle set
    // below.
    Tweens::Kill(&transform());
    transform().setPosition({0, 0, transform().position().z});
    SetAngle(20);
    StopRB();
    _isFirstInput = false;
}

void GlideBird::OnTriggerEnter2D(Collider2D& other) {
    GlideGameManager* game = GlideGameManager::instance.get();
    if (!game) return;
    // With its sensor off, a gap cannot score a second time.
    other.setEnabled(false);
    Log::Info("TRIGGGER");
    game->Scored();
}

void GlideBird::OnCollisionEnter2D(const Collision2D&) {
    GlideGameManager* game = GlideGameManager::instance.get();
    // Once Crashed has cleared IsPlaying, further contacts from the same crash are ignored.
    if (!game || !game->IsPlaying) return;
    Haptics::Instance().Failure();
    game->StartRoutine(game->Crashed());
}

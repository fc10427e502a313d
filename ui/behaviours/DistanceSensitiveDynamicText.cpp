/*
 * Turns the label to the camera each frame and compares the player's distance with the remembered
 * state, so that only a crossing of the limit starts an animation.
 */
#include "ui/behaviours/DistanceSensitiveDynamicText.h"

#include "core/gamemanager/GameManager.h"
#include "platform/camera/Camera.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

using namespace engine;

namespace {
const bool distanceSensitiveDynamicTextRegistered = RegisterComponent<DistanceSensitiveDynamicText, Component>("DistanceSensitiveDynamicText");
}  // namespace

bool DistanceSensitiveDynamicText::PlayerNear() const {
    GameManager* gm = GameManager::Instance();
    GameObject* player = gm ? gm->Player() : nullptr;
    // With no game manager or no player the label counts as far away and stays hidden.
    return player && IsNear(Vec3::Distance(player->transform().position(), transform().position()));
}

void DistanceSensitiveDynamicText::FaceCamera() {
    if (Camera* camera = Camera::main()) transform().setRotation(camera->transform().rotation());
}

void DistanceSensitiveDynamicText::Start() {
    FaceCamera();
    // The first state is set without a tween, so a label does not pop up on load.
    isVisible = PlayerNear();
    transform().setLocalScale(isVisible ? Vec3{0.5f, 0.5f, 0.5f} : Vec3{0, 0, 0});
}

void DistanceSensitiveDynamicText::Update() {
    FaceCamera();
    const bool near = PlayerNear();
    if (near == isVisible) return;
    isVisible = near;
    if (near) Show();
    else Hide();
}

void DistanceSensitiveDynamicText::Show() {
    Transform& t = transform();
    // A quick turn back could leave the opposite tween running, and both would then drive the same
    // scale.
    Tweens::Kill(&t);
    t.setLocalScale(Vec3{0, 0, 0});
    DOScale(t, 0.6f, 0.3f);
    // The delay equals the first tween's length, so the label grows to 0.6 and then settles at
    // 0.5, in 0.4 seconds altogether.
    DOScale(t, 0.5f, 0.1f).SetDelay(0.3f);
}

void DistanceSensitiveDynamicText::Hide() {
    Transform& t = transform();
    Tweens::Kill(&t);
    t.setLocalScale(Vec3{0.5f, 0.5f, 0.5f});
    DOScale(t, 0.6f, 0.1f);
    // Waits out the 0.1 second swell to 0.6 before shrinking to nothing.
    DOScale(t, 0.f, 0.3f).SetDelay(0.1f);
}

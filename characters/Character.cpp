/*
 * Keeps a character's active avatar and its animator reference in step. Awake fills the reference
 * from entry 0 when none was authored, and SwitchAvatar later moves both together. An animator
 * pointer fetched before a switch therefore belongs to the old look and has to be fetched again.
 */
#include "characters/Character.h"

#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Serialize.h"

using namespace engine;

namespace {

const bool characterRegistered = RegisterComponent<Character, Component>("Character", [](auto& t) {
    t.field("animator", &Character::animator);
    t.field("_availableAvatars", &Character::_availableAvatars);
    t.field("_walkParticles", &Character::_walkParticles);
    t.field("teamID", &Character::teamID);
});

Animator* AnimatorOf(GameObject* avatar) {
    if (!avatar) return nullptr;
    if (auto a = avatar->GetComponent<Animator>()) return a;
    return avatar->GetComponentInChildren<Animator>(true);
}

}  // namespace

void Character::Awake() {
    if (!animator && !_availableAvatars.empty()) animator = Ref<engine::Animator>(AnimatorOf(_availableAvatars[0].get()));
}

void Character::SwitchAvatar(int index) {
    if (index == _currentAvatarIndex || index < 0 || index >= static_cast<int>(_availableAvatars.size())) return;
    if (_currentAvatarIndex < 0 || _currentAvatarIndex >= static_cast<int>(_availableAvatars.size())) return;
    GameObject* current = _availableAvatars[_currentAvatarIndex].get();
    GameObject* next = _availableAvatars[index].get();
    // A rig missing either look keeps the one it shows.
    if (!current || !next) return;

    // Read before the reference moves, because the speed lives on the old animator: a rig playing
    // at 1.5 goes on at 1.5 in its new look, and one without an animator hands on 1.
    const float playbackSpeed = animator ? animator->speed : 1.f;
    current->SetActive(false);
    next->SetActive(true);
    _currentAvatarIndex = index;
    animator = Ref<engine::Animator>(AnimatorOf(next));
    if (animator) animator->speed = playbackSpeed;
}

void Character::ToggleWalkingParticles(bool on) {
    if (!_walkParticles) return;
    // Once the key exists, a call with true also takes the stop branch.
    if (on && !PlayerPrefs::HasKey("CustomerRush_Free_Claim")) _walkParticles->Play(true);
    else _walkParticles->Stop(true, ParticleSystemStopBehavior::StopEmitting);
}

#pragma once
// The rig of a mall character: the avatar models under it (entry 0 the ordinary look, 1 and 2 the VIP
// looks), the animation controller of the avatar shown, and the optional trail under its feet.
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Object.h"

class Character : public engine::Component {
public:
    // Authored fields.
    engine::Ref<engine::Animator> animator;  // of the avatar shown; taken from avatar 0 when not authored
    std::vector<engine::Ref<engine::GameObject>> _availableAvatars;
    engine::Ref<engine::ParticleSystem> _walkParticles;  // optional customer-rush trail
    int teamID = 0;

    engine::Animator* Animator() const { return animator.get(); }
    int CurrentAvatarIndex() const { return _currentAvatarIndex; }

    // Shows avatar `index` and takes its animator (keeping the playback speed). Does nothing for the
    // avatar already shown, an index outside the list, or a missing current or new entry.
    void SwitchAvatar(int index);
    // Plays the trail only during the first customer rush (until its bonus has been claimed once).
    void ToggleWalkingParticles(bool on);

    void Awake() override;

private:
    int _currentAvatarIndex = 0;
};

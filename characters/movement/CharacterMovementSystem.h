#pragma once
// The movement of a mall character: the activation flag, the parties holding it frozen, the
// locomotion feed of its animator and the swimming pose. The player's and the NPCs' movements derive
// from it and decide how the character actually moves.
#include <set>

#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"

class Character;

class CharacterMovementSystem : public engine::Component {
public:
    // Authored fields.
    engine::Ref<Character> _character;
    float _acceleration = 0;
    float _maxSpeed = 0;

    bool Moving() const { return _moving; }
    bool IsActivated() const { return _isActivated; }
    Character* GetCharacter() const { return _character.get(); }
    const std::set<const void*>& Blockers() const { return _blockers; }

    virtual float MaxSpeed() const { return _maxSpeed; }
    virtual void SetMaxSpeed(float value) { _maxSpeed = value; }
    void Start() override;
    // Activates or freezes the character. `key` names the party asking (any object, usually the caller
    // itself): off adds it to the blockers, on removes it, and on with `force` clears every blocker.
    virtual void Toggle(bool on, const void* key, bool force);
    virtual void OnCharacterKilled(Character* character);
    virtual bool IsReadyForAction() const;
    virtual void ApplyForce(engine::Vec3 shotAt, float knockPower);
    virtual void Move();
    virtual void WarpTo(engine::Vec3 position);

    // Feeds the animator a locomotion speed in units per second.
    void SetAnimator(float disposition);
    void ToggleSwimming(bool on);

protected:
    bool _isActivated = false;
    bool _moving = false;
    int _speedIndex = 0;
    int _idleWeightIndex = 0;
    int _runWeightIndex = 0;
    float _speed = 0;
    std::set<const void*> _blockers;
    bool _swimming = false;
};

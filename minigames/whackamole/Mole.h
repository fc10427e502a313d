#pragma once
// One hole of the board: the mole that rises out of it and the two lid halves over it. A raised mole
// can be whacked for moleActiveTimeSpan (scaled by the game's speed), the second half while it sinks;
// a hole may instead open its lids a little as a fake-out, without a mole.
#include <vector>

#include "platform/anim/ParticleSystem.h"
#include "platform/graphics/Shape.h"
#include "platform/math/Color.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"
#include "platform/tween/Easing.h"

class WhackAMoleController;

class Mole : public engine::Component {
public:
    engine::Ref<WhackAMoleController> whackController;
    float activationOffset = 0.3f;
    float moleMovementTime = 1;
    float moleActiveTimeSpan = 1;
    float moleRecoveryTime = 1;
    float moleYPos = 0.5f;
    float moleActiveYPos = 1;
    engine::Ease easeFunctionUp = engine::Ease::OutBack;
    engine::Ease easeFunctionDown = engine::Ease::InQuad;
    engine::Ref<engine::GameObject> leftCap;
    engine::Ref<engine::GameObject> rightCap;
    engine::Ref<engine::Shape> lampMesh;
    engine::Ref<engine::ParticleSystem> stunParticle;
    std::vector<engine::Ref<engine::ParticleSystem>> whackFx;

    bool isActivated = false;
    bool isInRecovery = false;
    engine::RoutineHandle _activationRoutine;
    engine::RoutineHandle _fakeoutRoutine;

    static const engine::Color Grey, Yellow, Green, Red;

    // Raises the mole, or (when fake-outs are allowed and the draw says so) opens the lids as a fake-out.
    void SetMoleActive(bool isFakeoutActive);
    // A tap on the raised mole; ignored unless it can be whacked now.
    void SetMoleWhacked();
    // A tap on one of the hole's lids.
    void StartMistakeHit();
    static void GateOpenClose(bool isOpening, engine::GameObject* leftCap, engine::GameObject* rightCap, float duration);

    void Start() override;

private:
    engine::Routine Rise();
    engine::Routine Fakeout();
    engine::Routine Whacked();
    engine::Routine MistakeHit();
    float Speed() const;
    void MoveTo(float y, float duration, engine::Ease ease);
    void Lamp(engine::Color c);
    void PlayHitFx(const char* clip);
    void SwingHammer();
    static void MoveCaps(engine::GameObject* leftCap, engine::GameObject* rightCap, float depth, float duration);

    engine::RoutineHandle _hitRoutine;
};

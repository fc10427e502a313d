#pragma once
// Starts an animator after a random delay, so a row of identical props does not move in step.
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"

namespace engine {
class Animator;
}

class DelayedAnimatorStarter : public engine::Component {
public:
    engine::Ref<engine::Animator> _animator;
    float _maxDelay = 2;  // seconds
    void Start() override;
};

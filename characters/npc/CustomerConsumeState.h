#pragma once
// Hooks of the customers' consuming animation state. Entering and leaving the state need nothing from
// the game; the type exists so the animation controller's state can name it.
#include <string>

namespace engine {
class Animator;
}

class CustomerConsumeState {
public:
    virtual ~CustomerConsumeState() = default;
    virtual void OnStateEnter(engine::Animator& /*animator*/, const std::string& /*state*/) {}
    virtual void OnStateExit(engine::Animator& /*animator*/, const std::string& /*state*/) {}

    float _initialAnimatorSpeed = 0;
};

#pragma once
// The picture switcher inside a reward prompt: shows one picture of its set and restarts its animator.
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Object.h"

class UIImageRenderer : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> _gameObjects;
    std::vector<engine::Ref<engine::Animator>> _animators;  // parallel to the pictures, may be shorter
    engine::Ref<engine::GameObject> _camera;                 // not read

    // An index outside the pictures hides them all.
    void StartRendering(int index);
};

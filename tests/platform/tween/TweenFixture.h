#pragma once
#include <gtest/gtest.h>

#include "platform/runtime/World.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

namespace tweentest {

using namespace engine;

// A world with one object; frames of 0.1 s unless told otherwise.
class TweenTest : public ::testing::Test {
protected:
    World world;
    GameObject* go = world.CreateObject("box");
    Transform& t = go->transform();

    void frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }
    float x() const { return t.localPosition().x; }
};

}  // namespace tweentest

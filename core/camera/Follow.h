#pragma once
// Keeps its object at a fixed place while matching a target's height.
#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Transform.h"

class Follow : public engine::Component {
public:
    engine::Ref<engine::Transform> followTransform;
    engine::Vec3 followOffset;  // the fixed position, plus the target's height on y

    void Update() override;
};

#pragma once
// A trail behind a moving object: while emitting, the object's world position is sampled each frame
// (when it moved at least minVertexDistance) and each point lives `time` seconds. The renderer draws
// the points; Clear drops them at once (pooled objects clear their trail when they are reused).
#include <vector>

#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"

namespace engine {

class TrailRenderer : public Component {
public:
    // Authored fields.
    bool emitting = true;
    float time = 5;
    float minVertexDistance = 0.1f;

    void Clear();
    int positionCount() const { return static_cast<int>(points_.size()); }
    Vec3 GetPosition(int index) const { return points_.at(static_cast<size_t>(index)).position; }
    int clearCount() const { return clears_; }

    void OnEnable() override;
    void OnDisable() override;
    // One step of the trail pass (called after LateUpdate, so it sees the frame's final position).
    void Simulate(float dt);

private:
    struct Point {
        Vec3 position;
        float age = 0;
    };
    std::vector<Point> points_;
    int clears_ = 0;
};

}  // namespace engine

/*
 * Records where an object has been as a list of ageing points. Enabling adds the trail to its
 * world's TrailSimulation, which steps it once per late update. Disabling only takes it off that
 * list, so its points stay, without ageing, until it is enabled again or cleared.
 */
#include "platform/anim/TrailRenderer.h"

#include <algorithm>

#include "platform/runtime/Serialize.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "platform/runtime/WorldSystem.h"

namespace engine {

namespace {
class TrailSimulation : public WorldSystem {
public:
    using WorldSystem::WorldSystem;
    void Add(TrailRenderer& t) { trails_.emplace_back(&t); }
    void Remove(TrailRenderer& t) {
        // Slots are emptied here and erased after the loop in OnLateUpdate, whose indexes must not
        // shift midway.
        for (auto& r : trails_)
            if (r.get() == &t) r.reset();
    }
    void OnLateUpdate() override {
        float dt = world().time().deltaTime;
        for (size_t i = 0; i < trails_.size(); ++i)
            if (TrailRenderer* t = trails_[i].get()) t->Simulate(dt);
        std::erase_if(trails_, [](const Ref<TrailRenderer>& r) { return r.get() == nullptr; });
    }

private:
    std::vector<Ref<TrailRenderer>> trails_;
};
}  // namespace

void TrailRenderer::Clear() {
    points_.clear();
    ++clears_;
}

void TrailRenderer::Simulate(float dt) {
    for (auto& p : points_) p.age += dt;
    std::erase_if(points_, [this](const Point& p) { return p.age >= time; });
    if (!emitting) return;
    Vec3 here = transform().position();
    // Distance is measured from the last stored point, not the last frame: with a minimum of 0.1
    // and steps of 0.04 along a line, the third step, at 0.12, adds a point. An empty trail takes
    // one at once.
    if (points_.empty() || (here - points_.back().position).magnitude() >= minVertexDistance)
        points_.push_back({here, 0.f});
}

void TrailRenderer::OnEnable() { world().system<TrailSimulation>().Add(*this); }
void TrailRenderer::OnDisable() {
    if (auto s = world().findSystem<TrailSimulation>()) s->Remove(*this);
}

namespace {
const bool trailRendererRegistered = RegisterComponent<TrailRenderer, Component>("TrailRenderer", [](auto& t) {
    t.field("emitting", &TrailRenderer::emitting);
    t.field("time", &TrailRenderer::time);
    t.field("minVertexDistance", &TrailRenderer::minVertexDistance);
});
}  // namespace

}  // namespace engine

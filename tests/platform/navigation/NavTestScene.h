#pragma once
// A small floor built in code: a surface with a slab of ground and helpers for boxes, links and agents.
#include <cmath>

#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSourceShape.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/OffMeshLink.h"
#include "platform/runtime/World.h"

namespace navtest {

using namespace engine;

constexpr float kDt = 1.f / 60.f;

inline GameObject* AddBox(Transform* parent, const char* name, Vec3 center, Vec3 size, int area = 0) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform().setPosition(center);
    auto* s = g->AddComponent<NavMeshSourceShape>();
    s->size = size;
    s->area = area;
    return g;
}

struct Floor {
    GameObject* root;
    NavMeshSurface* surface;

    // A size x size slab whose top is at y = `origin.y`, centred on `origin`.
    explicit Floor(Vec3 origin = {}, float size = 20.f, const char* name = "Floor") {
        root = GameObject::Create(name);
        root->transform().setPosition(origin);
        surface = root->AddComponent<NavMeshSurface>();
        surface->collectObjects = CollectObjects::Children;
        AddBox(&root->transform(), "Ground", origin + Vec3{0, -0.1f, 0}, {size, 0.2f, size});
    }
    GameObject* Box(Vec3 center, Vec3 size, int area = 0) { return AddBox(&root->transform(), "Box", center, size, area); }
    OffMeshLink* Link(Vec3 start, Vec3 end, bool bidirectional = true) {
        GameObject* g = GameObject::Create("Link", &root->transform());
        auto* l = g->AddComponent<OffMeshLink>();
        l->startPoint = start;  // the link object sits at the origin, so local is world
        l->endPoint = end;
        l->biDirectional = bidirectional;
        return l;
    }
    void Build() { surface->BuildNavMesh(); }
};

inline NavMeshAgent* AddAgent(Vec3 position, const char* name = "Agent") {
    GameObject* g = GameObject::Create(name);
    g->transform().setPosition(position);
    return g->AddComponent<NavMeshAgent>();
}

inline float Dist2D(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

inline float PathLength(const std::vector<Vec3>& c) {
    float len = 0;
    for (size_t i = 1; i < c.size(); ++i) len += Vec3::Distance(c[i - 1], c[i]);
    return len;
}

// Steps until `done` holds or `seconds` pass; answers whether it held.
template <class F>
bool StepUntil(World& w, F done, float seconds = 20.f) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
        if (done()) return true;
        w.Step(kDt);
    }
    return done();
}

}  // namespace navtest

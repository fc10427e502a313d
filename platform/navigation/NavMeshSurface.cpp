/*
 * Turns the shapes and links a surface can see into build input, and keeps the surface's data in
 * step with the navigation system. BuildNavMesh collects the input, checks it, defers the build
 * into fresh data and hands that to setNavMeshData, which swaps it in or adds it. UpdateNavMesh
 * instead queues a rebuild into data that already exists. `added_` records whether `data_` is
 * registered with the system, and enabling, disabling and replacing all go by it, so the same data
 * is neither added twice nor removed twice.
 */
#include "platform/navigation/NavMeshSurface.h"

#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshBuildJob.h"
#include "platform/navigation/NavMeshModifier.h"
#include "platform/navigation/NavMeshSourceShape.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/navigation/OffMeshLink.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"

namespace engine {
namespace {
const bool enumRegistered = RegisterEnum<CollectObjects>({{"All", CollectObjects::All}, {"Children", CollectObjects::Children}});
const bool navMeshSurfaceRegistered = RegisterComponent<NavMeshSurface, Component>("NavMeshSurface", [](auto& t) {
    t.field("collectObjects", &NavMeshSurface::collectObjects);
    t.field("layerMask", &NavMeshSurface::layerMask);
    t.field("agentRadius", &NavMeshSurface::agentRadius);
    t.field("agentHeight", &NavMeshSurface::agentHeight);
    t.field("agentClimb", &NavMeshSurface::agentClimb);
    t.field("agentSlope", &NavMeshSurface::agentSlope);
    t.field("voxelSize", &NavMeshSurface::voxelSize);
    t.field("minRegionArea", &NavMeshSurface::minRegionArea);
    t.field("buildOnStart", &NavMeshSurface::buildOnStart);
});

// The nearest enabled modifier on the shape's object or above it.
const NavMeshModifier* modifierFor(const GameObject& g) {
    for (const Transform* t = &g.transform(); t; t = t->parent())
        if (auto* m = t->gameObject().GetComponent<NavMeshModifier>(); m && m->enabled()) return m;
    return nullptr;
}

// A surface that is in no scene has no roots to walk, so it falls back to its own children even
// when set to All.
template <class T>
std::vector<T*> collect(const NavMeshSurface& s) {
    if (s.collectObjects == CollectObjects::Children || !s.gameObject().scene())
        return s.gameObject().GetComponentsInChildren<T>();
    std::vector<T*> out;
    for (GameObject* root : s.gameObject().scene()->GetRootGameObjects())
        for (T* c : root->GetComponentsInChildren<T>()) out.push_back(c);
    return out;
}

float checked(float value, float lo, float hi, float fallback, const char* field, const std::string& owner) {
    // Both limits are allowed. NaN fails both comparisons and so ends in the fallback as well.
    if (value >= lo && value <= hi) return value;
    Log::Warning("NavMeshSurface '" + owner + "': " + field + " " + std::to_string(value) + " is out of range, using " +
                 std::to_string(fallback));
    return fallback;
}
}  // namespace

NavMeshBuildSettings NavMeshSurface::GetBuildSettings() const {
    const std::string& owner = gameObject().name();
    NavMeshBuildSettings s;
    s.agentRadius = checked(agentRadius, 0.05f, 10.f, 0.5f, "agentRadius", owner);
    s.agentHeight = checked(agentHeight, 0.1f, 20.f, 2.f, "agentHeight", owner);
    s.agentClimb = checked(agentClimb, 0.f, 10.f, 0.4f, "agentClimb", owner);
    s.agentSlope = checked(agentSlope, 0.f, 89.f, 45.f, "agentSlope", owner);
    // Zero skips the range check because it is a valid choice: resolvedCellSize then derives the
    // cells from the radius. An out-of-range size falls back to the same zero.
    s.cellSize = voxelSize == 0.f ? 0.f : checked(voxelSize, 0.02f, 5.f, 0.f, "voxelSize", owner);
    s.minRegionArea = checked(minRegionArea, 0.f, 1e6f, 2.f, "minRegionArea", owner);
    return s;
}

NavMeshBuildInput NavMeshSurface::CollectSources() const {
    NavMeshBuildInput in;
    in.settings = GetBuildSettings();
    const int obstacleLayer = LayerMask::NameToLayer(NavMeshModifier::kObstacleLayerName);
    for (NavMeshSourceShape* shape : collect<NavMeshSourceShape>(*this)) {
        const GameObject& g = shape->gameObject();
        if (!shape->isActiveAndEnabled()) continue;
        const int layer = g.layer();
        // The range test comes first because shifting by a negative count or by 32 or more is
        // undefined; a shape with such a layer is not filtered by the mask.
        if (layer >= 0 && layer < 32 && !(layerMask & (1 << layer))) continue;
        int area = shape->area;
        // Any enabled modifier found takes the place of the obstacle layer rule, even one that
        // overrides nothing: a shape on that layer then keeps its own area.
        if (const NavMeshModifier* m = modifierFor(g)) {
            if (m->ignoreFromBuild) continue;
            if (m->overrideArea) area = m->area;
        } else if (obstacleLayer >= 0 && layer == obstacleLayer) {
            area = NavMesh::NotWalkableArea;
        }
        // Checked after the modifier and layer rules, so that an override such as -1 is caught
        // too.
        if (area < 0 || area >= NavMesh::MaxAreas) {
            Log::Warning("NavMeshSurface '" + gameObject().name() + "': object '" + g.name() + "' has area " +
                         std::to_string(area) + ", using Walkable");
            area = NavMesh::WalkableArea;
        }
        NavMeshBuildSource src;
        src.area = area;
        const Transform& t = g.transform();
        // Corners come in the same bit order as in NavMeshBuildSource::Box, but pass through the
        // transform one by one, so rotation and scale are already in them.
        for (int i = 0; i < 8; ++i) {
            Vec3 h{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
            src.corners[i] = t.TransformPoint(shape->center + Vec3::Scale(h, shape->size));
        }
        in.sources.push_back(src);
    }
    for (OffMeshLink* link : collect<OffMeshLink>(*this)) {
        if (!link->isActiveAndEnabled()) continue;
        NavMeshBuildLink l;
        l.start = link->startPosition();
        l.end = link->endPosition();
        l.bidirectional = link->biDirectional;
        l.area = link->area;
        // The reference ties the baked connection to its component: applyLinkActivation reads it
        // to switch the link on or off, and a joint build uses it to recognise duplicates.
        l.link = Ref<OffMeshLink>(link);
        in.links.push_back(l);
    }
    return in;
}

void NavMeshSurface::setNavMeshData(std::shared_ptr<NavMeshData> data) {
    // ReplaceData has to run while `data_` still holds the old object, since it finds the entry
    // and the agents on it by that pointer. Null data takes the entry out, and `added_` turns
    // false to match.
    if (added_) {
        world().system<NavigationSystem>().ReplaceData(data_.get(), data);
        data_ = std::move(data);
        added_ = data_ != nullptr;
        return;
    }
    data_ = std::move(data);
    // A disabled surface just keeps the data; OnEnable adds it later.
    if (isActiveAndEnabled()) AddData();
}

// The Recast work waits until the mesh is read: a surface that touches others walks on their joint
// mesh, and its own is then never wanted. Input that cannot build fails here, as it always did.
void NavMeshSurface::BuildNavMesh() {
    auto fresh = std::make_shared<NavMeshData>();
    NavMeshBuildInput input = CollectSources();
    const std::string context = "NavMeshSurface '" + gameObject().name() + "': build failed: ";
    // A failed check still leads to the swap below, so the surface ends up with empty data in
    // place of its former mesh.
    if (std::string problem = NavMeshBuildJob::Check(input); !problem.empty()) Log::Error(context + problem);
    else fresh->deferBuild(std::make_unique<NavMeshBuildJob>(std::move(input)), context);
    setNavMeshData(std::move(fresh));
}

std::shared_ptr<NavMeshBuildOperation> NavMeshSurface::UpdateNavMesh(const std::shared_ptr<NavMeshData>& data) {
    if (!data) {
        Log::Error("NavMeshSurface '" + gameObject().name() + "': UpdateNavMesh needs navigation data");
        return nullptr;
    }
    // The input is gathered now, while the build runs in a later frame's OnPreUpdate; shapes moved
    // in between do not change it.
    return world().system<NavigationSystem>().QueueBuild(data, CollectSources());
}

void NavMeshSurface::AddData() {
    // Enabling a surface before it has data does nothing here; setNavMeshData adds the data once
    // there is some.
    if (added_ || !data_) return;
    world().system<NavigationSystem>().AddData(data_);
    added_ = true;
}

void NavMeshSurface::RemoveData() {
    if (!added_) return;
    // `data_` is kept, so enabling the surface again brings back the same mesh without a build.
    // The flag is cleared even when the world has no navigation system to remove it from.
    added_ = false;
    if (auto* nav = world().findSystem<NavigationSystem>()) nav->RemoveData(data_.get());
}

void NavMeshSurface::OnEnable() { AddData(); }
void NavMeshSurface::OnDisable() { RemoveData(); }

void NavMeshSurface::Start() {
    // Data set before Start is replaced by this build.
    if (buildOnStart) BuildNavMesh();
}

}  // namespace engine

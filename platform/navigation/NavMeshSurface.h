#pragma once
// The navigation surface of a floor. It collects the NavMeshSourceShapes and OffMeshLinks under its
// object (CollectObjects::Children) or in its scene (CollectObjects::All) and builds a mesh from them.
// While enabled its data is part of the world's navigation: queries and agents use every enabled
// surface; disabling or destroying it (its floor scene unloading) takes its mesh away.
#include <memory>

#include "platform/navigation/NavMeshBuildOperation.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshData.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Layers.h"

namespace engine {

enum class CollectObjects { All = 0, Children = 2 };

class NavMeshSurface : public Component {
public:
    CollectObjects collectObjects = CollectObjects::All;
    int layerMask = LayerMask::Everything;  // layers whose shapes are collected
    float agentRadius = 0.5f;
    float agentHeight = 2.f;
    float agentClimb = 0.4f;   // highest step
    float agentSlope = 45.f;   // degrees
    float voxelSize = 0.f;     // cell size in metres; 0: a third of the agent radius
    float minRegionArea = 2.f; // m²
    bool buildOnStart = false;

    // The data built last (shared: an update writes into the same object).
    const std::shared_ptr<NavMeshData>& navMeshData() const { return data_; }
    void setNavMeshData(std::shared_ptr<NavMeshData> data);

    // Builds into a new data object and puts it in place of the old one; the mesh itself is made when it is
    // first read (queries, agents, navMeshData()->hasMesh()), or not at all when a joint mesh stands in for it.
    // Agents on the old mesh move over to the new one and plan again to their destinations.
    void BuildNavMesh();
    // Rebuilds `data` from the shapes as they are now; the new mesh is in place once the operation is
    // done (in a later frame). Null (with an error) when `data` is null.
    std::shared_ptr<NavMeshBuildOperation> UpdateNavMesh(const std::shared_ptr<NavMeshData>& data);

    void AddData();
    void RemoveData();

    NavMeshBuildSettings GetBuildSettings() const;
    // The shapes and links this surface would build from now, in world space.
    NavMeshBuildInput CollectSources() const;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    std::shared_ptr<NavMeshData> data_;
    bool added_ = false;
};

}  // namespace engine

#pragma once
// Queries over every navigation mesh of the current world (one per enabled NavMeshSurface):
// nearest point within a radius, paths between two points, and walkability rays.
//
// Areas are numbered as the engine does: 0 Walkable, 1 Not Walkable, 2 Jump, 3-15 free for use.
// An area mask has bit (1 << area) set for every area a query may cross; AllAreas lets all through.
#include <string>
#include <vector>

#include "platform/math/Vec.h"

namespace engine {

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

struct NavMeshHit {
    Vec3 position{};
    Vec3 normal{};     // for Raycast: the normal of the edge hit
    float distance = 0;
    int mask = 0;      // area mask bit of the polygon found
    bool hit = false;
};

// A path between two points: its corners from start to end, and whether it reaches the end.
class NavMeshPath {
public:
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    std::vector<Vec3> corners;

    // Copies up to `maxCount` corners into `out` and answers how many were copied.
    int GetCornersNonAlloc(Vec3* out, int maxCount) const;
    void ClearCorners();

private:
    friend class NavigationSystem;
    // The polygons the path crosses, so an agent can take it over without a new search.
    int meshId_ = 0;
    unsigned long long meshVersion_ = 0;
    std::vector<unsigned int> polys_;
};

class NavMesh {
public:
    static constexpr int AllAreas = -1;
    static constexpr int WalkableArea = 0;
    static constexpr int NotWalkableArea = 1;
    static constexpr int JumpArea = 2;
    static constexpr int MaxAreas = 16;

    // The closest point on any mesh within `maxDistance` of `source`.
    static bool SamplePosition(Vec3 source, NavMeshHit& hit, float maxDistance, int areaMask);
    // A path from the mesh point nearest `from` to the one nearest `to` (both must lie close to a mesh).
    // True when a complete or partial path was found.
    static bool CalculatePath(Vec3 from, Vec3 to, int areaMask, NavMeshPath& path);
    // Traces a straight line over the mesh from `from` towards `to`; true when an edge blocks it
    // (hit.position is then where it stops).
    static bool Raycast(Vec3 from, Vec3 to, NavMeshHit& hit, int areaMask);

    // "Walkable", "Not Walkable", "Jump"; -1 for other names.
    static int GetAreaFromName(const std::string& name);
    // Cost per metre of crossing an area (1 unless set; Jump 2), for the current world's queries and agents.
    static void SetAreaCost(int area, float cost);
    static float GetAreaCost(int area);
};

}  // namespace engine

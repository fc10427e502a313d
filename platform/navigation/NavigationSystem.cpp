#include "platform/navigation/NavigationSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <DetourCommon.h>
#include <DetourObstacleAvoidance.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include "platform/navigation/NavCrowd.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshBuildJob.h"
#include "platform/navigation/NavMeshData.h"
#include "platform/navigation/NavMeshJoin.h"
#include "platform/navigation/NavStraightPathCache.h"
#include "platform/navigation/OffMeshLink.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"

namespace engine {

static_assert(sizeof(dtPolyRef) == sizeof(unsigned int), "paths store polygon refs as unsigned int");

// One mesh in use: the data of one surface, or the joint build of touching surfaces; the query and
// crowd made for the data's current version, and the agents on it.
struct NavMeshRuntime {
    int id = 0;
    std::vector<std::shared_ptr<NavMeshData>> members;  // the surfaces' data it stands for
    std::vector<uint64_t> memberVersions;                // as they were when it was made
    std::shared_ptr<NavMeshData> data;                   // the only member, or the joint build
    uint64_t version = 0;
    dtNavMeshQuery* query = nullptr;
    std::unique_ptr<NavCrowd> crowd;
    int crowdCapacity = 0;
    std::vector<NavMeshAgent*> agents;
    std::vector<dtPolyRef> linkPolys;         // by link user id (0 when Detour dropped the link)
    std::vector<unsigned short> linkFlags;    // flags now applied to each link

    // A member was rebuilt behind the system's back (NavMeshBuilder on added data): the query is stale.
    bool stale() const {
        if (version != data->version()) return true;
        for (size_t i = 0; i < members.size(); ++i)
            if (members[i]->version() != memberVersions[i]) return true;
        return false;
    }
    bool holds(const NavMeshData* d) const {
        return std::any_of(members.begin(), members.end(), [d](const auto& m) { return m.get() == d; });
    }
    void release() {
        crowd.reset();
        dtFreeNavMeshQuery(query);
        query = nullptr;
    }
    ~NavMeshRuntime() { release(); }
};

struct NavigationSystem::Nearest {
    NavMeshRuntime* rt = nullptr;
    dtPolyRef ref = 0;
    Vec3 point{};
    float distance = std::numeric_limits<float>::infinity();
};

namespace {

constexpr int kMaxPathPolys = 256;
constexpr int kMaxCorners = NavCorners::kMax;  // the start point and the next three corners
constexpr int kNearCorners = 3;  // the start point and the next two
constexpr int kOptimizeEveryFrames = 8;
// Corners are searched afresh at least this often (see NavCorners); kOptimizeEveryFrames is a multiple
// of it, so the corner cut always comes with a search.
constexpr int kCornerSearchFrames = 8;
static_assert(kOptimizeEveryFrames % kCornerSearchFrames == 0);
constexpr float kCornerMargin = 0.05f;
constexpr int kQueryNodes = 4096;
constexpr int kInitialCrowdCapacity = 32;
// Where an agent joining a crowd is looked for on the mesh.
constexpr float kCrowdPlacementExtents[3] = {1.f, 0.75f, 1.f};
constexpr int kValidityLookahead = 10;
constexpr int kValidityCheckFrames = 4;
// The crowd lists each agent's nearest neighbours within this many radii; it pushes apart the ones
// that touch, and the avoidance steers around the listed ones, which are ahead far enough to need it.
// Agents without avoidance only need the touching ones.
constexpr float kCollisionRadii = 3.f;
constexpr float kAvoidanceRadii = 8.f;
constexpr float kLowAvoidanceRadii = 6.f;  // the low quality looks less far ahead
// The avoidance's choice holds for this many frames while the wanted velocity stays within
// kResampleTolerance of the speed; the crowd's push still separates anyone touching meanwhile.
constexpr int kResampleFrames = 5;
constexpr float kResampleTolerance = 0.1f;
// An agent this many radii from the end of its path, with nothing but open ground between, walks
// straight onto it: it no longer steers around the others nor lets them push it, and they make way.
// Agents sent to one point (a door, say) would otherwise hold each other off it for good.
constexpr float kFinalApproachRadii = 3.f;
constexpr float kNoCollisionRange = 1e-3f;
// Agents standing exactly on one another (pressed into the same corner of the mesh, made at one spot)
// give the crowd no direction to part them in; the later of the two steps this far aside.
constexpr float kStackedDistance = 1e-3f;
constexpr float kUnstackStep = 0.05f;
constexpr float kGoldenAngle = 2.39996323f;
// Path ends must lie this close to a mesh; destinations may lie further off and are pulled onto it.
constexpr float kEndExtents[3] = {1.f, 2.f, 1.f};
constexpr float kDestinationExtents[3] = {4.f, 2.f, 4.f};

// Detour takes float[3]; Vec3 is copied rather than reinterpreted.
struct F3 {
    float v[3];
    explicit F3(Vec3 p) : v{p.x, p.y, p.z} {}
    operator float*() { return v; }
    operator const float*() const { return v; }
};
Vec3 toVec(const float* p) { return {p[0], p[1], p[2]}; }
float dist2D(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

dtQueryFilter makeFilter(int areaMask, const std::array<float, NavMesh::MaxAreas>& cost) {
    dtQueryFilter f;
    f.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    f.setExcludeFlags(0);
    for (int i = 0; i < NavMesh::MaxAreas; ++i) f.setAreaCost(i, cost[i]);
    return f;
}

void placementExtents(const NavMeshAgent& a, float out[3]) {
    out[0] = out[2] = std::max(2.f * a.radius, 1.f);
    out[1] = std::max(a.height, 1.f);
}

// What the crowd reads of an agent's settings.
struct CrowdParams {
    float radius, height, maxAcceleration, collisionQueryRange, pathOptimizationRange;
};

CrowdParams crowdParams(const NavMeshAgent& a) {
    CrowdParams p{};
    p.radius = std::max(a.radius, 0.01f);
    p.height = std::max(a.height, 0.01f);
    p.maxAcceleration = std::max(a.acceleration, 0.f);
    const bool avoids = a.obstacleAvoidanceType != ObstacleAvoidanceType::NoObstacleAvoidance;
    const bool low = a.obstacleAvoidanceType == ObstacleAvoidanceType::LowQualityObstacleAvoidance;
    p.collisionQueryRange = p.radius * (!avoids ? kCollisionRadii : low ? kLowAvoidanceRadii : kAvoidanceRadii);
    p.pathOptimizationRange = p.radius * 30.f;
    return p;
}

void applyParams(NavCrowd::Agent& ca, const CrowdParams& p) {
    ca.radius = p.radius;
    ca.height = p.height;
    ca.maxAcceleration = p.maxAcceleration;
    ca.queryRange = p.collisionQueryRange;
}

// A neighbour as the crowd listed it in its last update, when it is still there.
const NavCrowd::Agent* listedNeighbour(const NavMeshRuntime& rt, const NavCrowd::Neighbour& n) {
    return rt.crowd->find(n.idx);
}

// Whether a neighbour can come within touching distance of an agent walking at `desired` within the
// avoidance horizon (its own velocity kept); the others need no velocity sampling.
bool mayMeet(const NavCrowd::Agent& ag, Vec3 desired, const NavCrowd::Agent& nei, float horizon) {
    const float px = nei.npos[0] - ag.npos[0], pz = nei.npos[2] - ag.npos[2];
    const float vx = nei.vel[0] - desired.x, vz = nei.vel[2] - desired.z;
    const float reach = (ag.radius + nei.radius) * 1.5f;
    const float vv = vx * vx + vz * vz;
    float t = vv > 1e-8f ? std::clamp(-(px * vx + pz * vz) / vv, 0.f, horizon) : 0.f;
    const float cx = px + vx * t, cz = pz + vz * t;
    return cx * cx + cz * cz < reach * reach;
}

float pathLength(Vec3 from, const float* verts, int n) {
    float len = 0;
    Vec3 prev = from;
    for (int i = 0; i < n; ++i) {
        Vec3 c = toVec(&verts[i * 3]);
        len += Vec3::Distance(prev, c);
        prev = c;
    }
    return len;
}

}  // namespace

NavigationSystem::NavigationSystem(World& world) : WorldSystem(world) {
    areaCost_.fill(1.f);
    areaCost_[NavMesh::JumpArea] = 2.f;
    avoidance_ = dtAllocObstacleAvoidanceQuery();
    avoidance_->init(NavCrowd::kMaxNeighbours, 1);
    avoidanceParams_ = std::make_unique<dtObstacleAvoidanceParams[]>(4);
    // Four qualities of velocity sampling, as the engine offers them (low to high).
    const unsigned char divs[4] = {5, 5, 7, 7}, rings[4] = {2, 2, 2, 3}, depth[4] = {1, 2, 3, 3};
    for (int i = 0; i < 4; ++i) {
        dtObstacleAvoidanceParams& p = avoidanceParams_[i];
        p.velBias = 0.5f;
        p.weightDesVel = 2.f;
        p.weightCurVel = 0.75f;
        p.weightSide = 0.75f;
        p.weightToi = 2.5f;
        p.horizTime = 2.5f;
        p.gridSize = 33;
        p.adaptiveDivs = divs[i];
        p.adaptiveRings = rings[i];
        p.adaptiveDepth = depth[i];
    }
}

NavigationSystem::~NavigationSystem() {
    dtFreeObstacleAvoidanceQuery(avoidance_);
    for (NavMeshAgent* a : agents_) {
        a->system_ = nullptr;
        a->mesh_ = nullptr;
        a->crowdIndex_ = -1;
    }
}

// ---- meshes ----------------------------------------------------------------------------------

NavMeshRuntime* NavigationSystem::findRuntime(const NavMeshData* data) const {
    for (auto& m : meshes_)
        if (m->holds(data)) return m.get();
    return nullptr;
}

bool NavigationSystem::Contains(const NavMeshData* data) {
    refreshStale();
    return findRuntime(data) != nullptr;
}

int NavigationSystem::meshCount() {
    refreshStale();
    return static_cast<int>(meshes_.size());
}

void NavigationSystem::initRuntime(NavMeshRuntime& rt) {
    rt.release();
    rt.version = rt.data->version();
    rt.linkPolys.clear();
    rt.linkFlags.clear();
    dtNavMesh* nav = rt.data->mesh();
    if (!nav) return;
    rt.query = dtAllocNavMeshQuery();
    if (!rt.query || dtStatusFailed(rt.query->init(nav, kQueryNodes))) {
        Log::Error("NavMesh: cannot create a query for the mesh");
        rt.release();
        return;
    }
    rt.crowdCapacity = std::max(rt.crowdCapacity, kInitialCrowdCapacity);
    rt.crowd = std::make_unique<NavCrowd>(rt.crowdCapacity);

    const size_t nlinks = rt.data->links().size();
    rt.linkPolys.assign(nlinks, 0);
    rt.linkFlags.assign(nlinks, 0);
    const dtNavMesh* cnav = nav;
    for (int i = 0; i < cnav->getMaxTiles(); ++i) {
        const dtMeshTile* tile = cnav->getTile(i);
        if (!tile || !tile->header) continue;
        const dtPolyRef base = cnav->getPolyRefBase(tile);
        for (int j = 0; j < tile->header->offMeshConCount; ++j) {
            const dtOffMeshConnection& con = tile->offMeshCons[j];
            if (con.userId >= nlinks) continue;
            rt.linkPolys[con.userId] = base | static_cast<dtPolyRef>(con.poly);
            rt.linkFlags[con.userId] = tile->polys[con.poly].flags;
        }
    }
}

void NavigationSystem::AddData(const std::shared_ptr<NavMeshData>& data) {
    if (!data || std::find(surfaces_.begin(), surfaces_.end(), data) != surfaces_.end()) return;
    surfaces_.push_back(data);
    markChanged();
    placePending_ = true;
}

void NavigationSystem::RemoveData(const NavMeshData* data) {
    auto it = std::find_if(surfaces_.begin(), surfaces_.end(), [data](const auto& d) { return d.get() == data; });
    if (it == surfaces_.end()) return;
    surfaces_.erase(it);
    markChanged();
}

void NavigationSystem::ReplaceData(const NavMeshData* old, const std::shared_ptr<NavMeshData>& fresh) {
    if (fresh && fresh.get() != old) std::erase(surfaces_, fresh);
    auto it = std::find_if(surfaces_.begin(), surfaces_.end(), [old](const auto& d) { return old && d.get() == old; });
    if (it != surfaces_.end() && fresh) {
        *it = fresh;
        // The agents on the old data stay with the mesh that stands for it now.
        if (NavMeshRuntime* rt = findRuntime(old))
            for (size_t i = 0; i < rt->members.size(); ++i)
                if (rt->members[i].get() == old) {
                    rt->members[i] = fresh;
                    rt->memberVersions[i] = ~0ull;  // to be made again
                }
    } else if (it != surfaces_.end()) surfaces_.erase(it);
    else if (fresh) surfaces_.push_back(fresh);
    markChanged();
    placePending_ = true;
}

void NavigationSystem::placeUnplaced() {
    for (NavMeshAgent* a : std::vector<NavMeshAgent*>(agents_))
        if (!a->mesh_) tryPlace(*a);
}

// Makes the meshes in use match the surfaces: touching surfaces share one mesh (NavMeshJoin). A mesh
// whose members and their versions are unchanged stays as it is; every other one is made anew, and the
// agents on it are placed on what is there now and plan again. Agents whose ground is gone entirely
// stand where they are, off the mesh.
void NavigationSystem::regroup() {
    struct Moved {
        NavMeshAgent* agent;
        bool hadPath;
        std::vector<std::shared_ptr<NavMeshData>> stoodOn;
    };
    std::vector<Moved> moved;
    auto takeAgents = [&moved](NavMeshRuntime& rt) {
        for (NavMeshAgent* a : rt.agents) {
            moved.push_back({a, a->hasPath_, rt.members});
            a->crowdIndex_ = -1;  // the crowd goes with the old mesh
            a->mesh_ = nullptr;
        }
        rt.agents.clear();
    };

    std::vector<std::unique_ptr<NavMeshRuntime>> next;
    auto adopt = [&](std::vector<std::shared_ptr<NavMeshData>> members, std::shared_ptr<NavMeshData> data) {
        auto same = std::find_if(meshes_.begin(), meshes_.end(), [&](const auto& m) { return m && m->members == members; });
        std::unique_ptr<NavMeshRuntime> rt;
        if (same != meshes_.end()) {
            rt = std::move(*same);  // same surfaces, rebuilt: same mesh id
            takeAgents(*rt);
        } else {
            rt = std::make_unique<NavMeshRuntime>();
            rt->id = nextMeshId_++;
        }
        rt->memberVersions.clear();
        for (const auto& m : members) rt->memberVersions.push_back(m->version());
        rt->members = std::move(members);
        rt->data = std::move(data);
        initRuntime(*rt);
        next.push_back(std::move(rt));
    };

    for (const std::vector<size_t>& group : NavMeshJoin::Groups(surfaces_)) {
        std::vector<std::shared_ptr<NavMeshData>> members;
        for (size_t i : group) members.push_back(surfaces_[i]);
        auto same = std::find_if(meshes_.begin(), meshes_.end(), [&](const auto& m) { return m && m->members == members; });
        if (same != meshes_.end() && !(*same)->stale()) {
            next.push_back(std::move(*same));
            continue;
        }
        if (members.size() == 1) {
            adopt(members, members.front());
            continue;
        }
        std::string error;
        std::shared_ptr<NavMeshData> joint = takePreparedJoint(members);
        bool built = false;
        if (joint) {
            built = joint->finishBuild(&error);
        } else {
            joint = std::make_shared<NavMeshData>();
            built = NavMeshBuilder::Build(NavMeshJoin::JointInput(members), *joint, &error);
        }
        if (built) {
            adopt(members, joint);
            continue;
        }
        Log::Error("NavMesh: touching surfaces could not be joined, each keeps its own mesh: " + error);
        for (const auto& m : members) adopt({m}, m);
    }
    prepared_.clear();  // what was not taken was prepared for surfaces that have changed since
    for (auto& old : meshes_)
        if (old) takeAgents(*old);
    meshes_ = std::move(next);

    for (Moved& m : moved) {
        NavMeshAgent& a = *m.agent;
        NavMeshRuntime* successor = nullptr;
        for (const auto& d : m.stoodOn)
            if (!successor) successor = findRuntime(d.get());
        if (!successor) {
            detach(a);
            continue;
        }
        if (a.link_ != NavMeshAgent::LinkState::None && successor->query) {
            // Stays on its link; the corridor is checked again when the link is completed.
            a.mesh_ = successor;
            successor->agents.push_back(&a);
            continue;
        }
        a.link_ = NavMeshAgent::LinkState::None;
        a.linkData_ = {};
        float ext[3];
        placementExtents(a, ext);
        Nearest n = nearest(a.position_, ext, a.areaMask);
        if (!n.rt) {
            detach(a);
            continue;
        }
        join(a, *n.rt, n.ref, n.point);
        if (m.hadPath) computePath(a, a.destination_);
    }
}

// The end of a frame whose surface changes wait for the next frame's regroup (after its destroys and
// scene loads, which change the surfaces too): half of the Recast work that regroup will do is done now,
// so that a floor's load spreads its mesh over two frames. The regroup finishes what was prepared when
// the surfaces are still as they were, and builds afresh otherwise; the meshes come out the same either way.
void NavigationSystem::prepareRegroup() {
    if (!regroupPending_ || stepping_) return;
    for (const std::vector<size_t>& group : NavMeshJoin::Groups(surfaces_)) {
        std::vector<std::shared_ptr<NavMeshData>> members;
        for (size_t i : group) members.push_back(surfaces_[i]);
        auto same = std::find_if(meshes_.begin(), meshes_.end(), [&](const auto& m) { return m->members == members; });
        if (same != meshes_.end() && !(*same)->stale()) continue;
        if (members.size() == 1) {
            members.front()->prepareBuild();  // a surface's own mesh, deferred by its build
            continue;
        }
        if (std::any_of(prepared_.begin(), prepared_.end(), [&](const PreparedJoint& p) { return p.isFor(members); }))
            continue;
        PreparedJoint p;
        for (const auto& m : members) p.memberVersions.push_back(m->version());
        p.data = std::make_shared<NavMeshData>();
        p.data->deferBuild(std::make_unique<NavMeshBuildJob>(NavMeshJoin::JointInput(members)), "NavMesh: ");
        p.data->prepareBuild();
        p.members = std::move(members);
        prepared_.push_back(std::move(p));
    }
}

std::shared_ptr<NavMeshData> NavigationSystem::takePreparedJoint(const std::vector<std::shared_ptr<NavMeshData>>& members) {
    auto it = std::find_if(prepared_.begin(), prepared_.end(), [&](const PreparedJoint& p) { return p.isFor(members); });
    if (it == prepared_.end()) return nullptr;
    std::shared_ptr<NavMeshData> data = std::move(it->data);
    prepared_.erase(it);
    return data;
}

bool NavigationSystem::PreparedJoint::isFor(const std::vector<std::shared_ptr<NavMeshData>>& now) const {
    if (members != now) return false;
    for (size_t i = 0; i < now.size(); ++i)
        if (now[i]->version() != memberVersions[i]) return false;
    return true;
}

std::shared_ptr<NavMeshBuildOperation> NavigationSystem::QueueBuild(std::shared_ptr<NavMeshData> data,
                                                                    NavMeshBuildInput input) {
    auto op = std::make_shared<NavMeshBuildOperation>();
    builds_.push_back({std::move(data), std::move(input), op, world().time().frameCount});
    return op;
}

void NavigationSystem::runDueBuilds() {
    const int frame = world().time().frameCount;
    std::vector<PendingBuild> due;
    for (auto it = builds_.begin(); it != builds_.end();) {
        if (it->frame < frame) {
            due.push_back(std::move(*it));
            it = builds_.erase(it);
        } else {
            ++it;
        }
    }
    for (PendingBuild& b : due) {
        std::string error;
        if (!NavMeshBuilder::Build(b.input, *b.data, &error)) {
            Log::Error("NavMesh: update failed: " + error);
            b.op->failed_ = true;
        } else if (findRuntime(b.data.get())) {
            markChanged();
        }
        b.op->done_ = true;
        b.op->completed.Invoke(*b.op);
    }
}

void NavigationSystem::markChanged() {
    if (!regroupPending_) changedFrame_ = world().time().frameCount;
    regroupPending_ = true;
}

// The frame hooks leave this frame's surface changes to the next frame: a floor's surfaces are built
// while its scene starts, and the regroup (a joint build of touching surfaces) is then work for another
// frame. A mesh whose data was rebuilt in place cannot wait (its query reads the freed mesh), and
// anything that asks settles the changes at once.
void NavigationSystem::refreshInHook() {
    const bool rebuiltInPlace =
        std::any_of(meshes_.begin(), meshes_.end(), [](const auto& m) { return m->version != m->data->version(); });
    if (regroupPending_ && changedFrame_ == world().time().frameCount && !rebuiltInPlace) return;
    refreshStale();
}

// Surfaces added, removed or replaced since the last look are regrouped once, however many there were.
void NavigationSystem::refreshStale() {
    if (stepping_) return;  // the crowds' step holds references into the meshes
    if (!regroupPending_ && std::none_of(meshes_.begin(), meshes_.end(), [](const auto& m) { return m->stale(); }))
        return;
    regroupPending_ = false;
    regroup();
    if (placePending_) {
        placePending_ = false;
        placeUnplaced();
    }
}

void NavigationSystem::applyLinkActivation() {
    for (auto& m : meshes_) {
        dtNavMesh* nav = m->data->mesh();
        if (!nav || m->version != m->data->version()) continue;
        const auto& links = m->data->links();
        for (size_t i = 0; i < links.size() && i < m->linkPolys.size(); ++i) {
            if (!m->linkPolys[i]) continue;
            unsigned short flags = 0;
            if (!links[i].token()) {
                flags = m->linkFlags[i];  // baked without a component: always on
            } else if (OffMeshLink* l = links[i].get(); l && l->activated && l->isActiveAndEnabled()) {
                flags = static_cast<unsigned short>(1u << std::clamp(l->area, 0, NavMesh::MaxAreas - 1));
            }
            if (flags != m->linkFlags[i]) {
                nav->setPolyFlags(m->linkPolys[i], flags);
                m->linkFlags[i] = flags;
            }
        }
    }
}

NavigationSystem::Nearest NavigationSystem::nearest(Vec3 pos, const float* extents, int areaMask) const {
    Nearest best;
    const dtQueryFilter& filter = filterFor(areaMask);
    const F3 p(pos);
    for (auto& m : meshes_) {
        if (!m->query || m->stale()) continue;
        dtPolyRef ref = 0;
        float pt[3];
        if (dtStatusFailed(m->query->findNearestPoly(p, extents, &filter, &ref, pt)) || !ref) continue;
        float d = Vec3::Distance(toVec(pt), pos);
        if (d < best.distance) best = {m.get(), ref, toVec(pt), d};
    }
    return best;
}

// ---- queries ---------------------------------------------------------------------------------

bool NavigationSystem::SamplePosition(Vec3 source, NavMeshHit& hit, float maxDistance, int areaMask) {
    refreshStale();
    hit = {};
    const float inf = std::numeric_limits<float>::infinity();
    hit.position = {inf, inf, inf};
    hit.distance = inf;
    if (!(maxDistance > 0)) return false;
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    Nearest n = nearest(source, ext, areaMask);
    if (!n.rt || n.distance > maxDistance) return false;
    hit.position = n.point;
    hit.normal = Vec3::up();
    hit.distance = n.distance;
    hit.hit = true;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusSucceed(n.rt->data->mesh()->getTileAndPolyByRef(n.ref, &tile, &poly))) hit.mask = 1 << poly->getArea();
    return true;
}

bool NavigationSystem::CalculatePath(Vec3 from, Vec3 to, int areaMask, NavMeshPath& path) {
    refreshStale();
    Nearest start = nearest(from, kEndExtents, areaMask);
    if (!start.rt) {
        path.ClearCorners();
        return false;
    }
    return pathOn(*start.rt, start.ref, start.point, to, areaMask, path);
}

bool NavigationSystem::pathOn(NavMeshRuntime& rt, unsigned int startRef, Vec3 start, Vec3 to, int areaMask, NavMeshPath& path) {
    path.ClearCorners();
    const dtQueryFilter& filter = filterFor(areaMask);
    dtPolyRef endRef = 0;
    float endPt[3];
    if (dtStatusFailed(rt.query->findNearestPoly(F3(to), kEndExtents, &filter, &endRef, endPt)) || !endRef) return false;

    dtPolyRef polys[kMaxPathPolys];
    int n = 0;
    F3 startPt(start);
    if (dtStatusFailed(rt.query->findPath(startRef, endRef, startPt, endPt, &filter, polys, &n, kMaxPathPolys)) || n == 0)
        return false;
    float endPos[3];
    dtVcopy(endPos, endPt);
    const bool partial = polys[n - 1] != endRef;
    if (partial) rt.query->closestPointOnPoly(polys[n - 1], endPt, endPos, nullptr);

    float verts[kMaxPathPolys * 3];
    int ns = 0;
    rt.query->findStraightPath(startPt, endPos, polys, n, verts, nullptr, nullptr, &ns, kMaxPathPolys);
    for (int i = 0; i < ns; ++i) path.corners.push_back(toVec(&verts[i * 3]));
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    path.polys_.assign(polys, polys + n);
    path.meshId_ = rt.id;
    path.meshVersion_ = rt.version;
    return true;
}

bool NavigationSystem::Raycast(Vec3 from, Vec3 to, NavMeshHit& hit, int areaMask) {
    refreshStale();
    hit = {};
    Nearest start = nearest(from, kEndExtents, areaMask);
    if (!start.rt) {  // not on a mesh: blocked where it stands
        hit.position = from;
        hit.hit = true;
        return true;
    }
    NavMeshRuntime& rt = *start.rt;
    const dtQueryFilter& filter = filterFor(areaMask);
    float t = 0, normal[3] = {0, 0, 0};
    dtPolyRef polys[kMaxPathPolys];
    int n = 0;
    F3 s(start.point), e(to);
    rt.query->raycast(start.ref, s, e, &filter, &t, normal, polys, &n, kMaxPathPolys);
    const bool blocked = t <= 1.f;
    Vec3 p = blocked ? start.point + (to - start.point) * t : to;
    if (n > 0) {
        float h = p.y;
        F3 fp(p);
        if (dtStatusSucceed(rt.query->getPolyHeight(polys[n - 1], fp, &h))) p.y = h;
    }
    hit.position = p;
    hit.normal = toVec(normal);
    hit.distance = dist2D(start.point, p);
    hit.hit = blocked;
    if (n > 0) {
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        if (dtStatusSucceed(rt.data->mesh()->getTileAndPolyByRef(polys[n - 1], &tile, &poly))) hit.mask = 1 << poly->getArea();
    }
    return blocked;
}

void NavigationSystem::SetAreaCost(int area, float cost) {
    if (area < 0 || area >= NavMesh::MaxAreas || !(cost >= 1.f)) {
        Log::Warning("NavMesh: area cost " + std::to_string(cost) + " for area " + std::to_string(area) +
                     " ignored (areas 0-15, cost at least 1)");
        return;
    }
    areaCost_[area] = cost;
    filters_.clear();
}

// Agents ask for their filter several times a frame; there are only a few masks in use.
const dtQueryFilter& NavigationSystem::filterFor(int areaMask) const {
    for (const auto& [mask, filter] : filters_)
        if (mask == areaMask) return *filter;
    filters_.emplace_back(areaMask, std::make_unique<dtQueryFilter>(makeFilter(areaMask, areaCost_)));
    return *filters_.back().second;
}

float NavigationSystem::GetAreaCost(int area) const {
    return area >= 0 && area < NavMesh::MaxAreas ? areaCost_[area] : 1.f;
}

// ---- agents: membership ------------------------------------------------------------------------

void NavigationSystem::RegisterAgent(NavMeshAgent& a) {
    if (a.system_ == this) return;
    refreshStale();
    agents_.push_back(&a);
    a.system_ = this;
    if (!a.corridor_) {
        a.corridor_ = std::make_unique<dtPathCorridor>();
        a.corridor_->init(kMaxPathPolys);
    }
    Transform& t = a.transform();
    a.position_ = t.position() - Vec3{0, a.baseOffset, 0};
    a.transformVersion_ = t.version();
    a.destination_ = a.position_;
    a.hasPath_ = a.pathPending_ = false;
    a.pathStatus_ = NavMeshPathStatus::PathComplete;
    tryPlace(a);
}

void NavigationSystem::UnregisterAgent(NavMeshAgent& a) {
    if (a.system_ != this) return;
    if (a.mesh_) leave(a);
    std::erase(agents_, &a);
    a.system_ = nullptr;
    a.hasPath_ = a.pathPending_ = false;
    a.link_ = NavMeshAgent::LinkState::None;
    a.linkData_ = {};
    a.velocity_ = a.desiredVelocity_ = {};
}

void NavigationSystem::tryPlace(NavMeshAgent& a) {
    if (a.mesh_ || meshes_.empty()) return;
    float ext[3];
    placementExtents(a, ext);
    Nearest n = nearest(a.position_, ext, a.areaMask);
    if (!n.rt) return;
    join(a, *n.rt, n.ref, n.point);
    writeTransform(a, 0);
}

void NavigationSystem::join(NavMeshAgent& a, NavMeshRuntime& rt, unsigned int ref, Vec3 point) {
    a.mesh_ = &rt;
    rt.agents.push_back(&a);
    a.position_ = point;
    a.corridor_->reset(ref, F3(point));
    a.corners_.clear();
    a.link_ = NavMeshAgent::LinkState::None;
    a.linkData_ = {};
    addToCrowd(a);
}

void NavigationSystem::leave(NavMeshAgent& a) {
    NavMeshRuntime* rt = a.mesh_;
    if (!rt) return;
    if (a.crowdIndex_ >= 0 && rt->crowd) rt->crowd->remove(a.crowdIndex_);
    a.crowdIndex_ = -1;
    std::erase(rt->agents, &a);
    a.mesh_ = nullptr;
}

// Its mesh went away: it stands where it is, off the mesh and without a path.
void NavigationSystem::detach(NavMeshAgent& a) {
    leave(a);
    a.hasPath_ = a.pathPending_ = false;
    a.link_ = NavMeshAgent::LinkState::None;
    a.linkData_ = {};
    a.velocity_ = a.desiredVelocity_ = {};
}

void NavigationSystem::addToCrowd(NavMeshAgent& a) {
    NavMeshRuntime& rt = *a.mesh_;
    if (!rt.crowd || a.crowdIndex_ >= 0) return;
    // Stands on the mesh point nearest where it joins (over any area, as the crowd's own filter has it).
    dtQueryFilter any;
    any.setIncludeFlags(0xffff);
    auto add = [&](NavCrowd& crowd, NavMeshAgent& m, const float* at) {
        float pos[3] = {at[0], at[1], at[2]};
        dtPolyRef ref = 0;
        if (dtStatusFailed(rt.query->findNearestPoly(at, kCrowdPlacementExtents, &any, &ref, pos)) || !ref)
            dtVcopy(pos, at);
        const CrowdParams p = crowdParams(m);
        return crowd.add(pos, p.radius, p.height, p.maxAcceleration, p.collisionQueryRange, &m);
    };
    const F3 at(a.position_);
    int idx = add(*rt.crowd, a, at);
    if (idx < 0) {
        // Full: a crowd twice the size, keeping everyone's place and speed.
        auto bigger = std::make_unique<NavCrowd>(rt.crowdCapacity * 2);
        for (NavMeshAgent* m : rt.agents) {
            if (m->crowdIndex_ < 0) continue;
            const NavCrowd::Agent& old = rt.crowd->agent(m->crowdIndex_);
            const int j = add(*bigger, *m, old.npos);
            if (j >= 0) dtVcopy(bigger->agent(j).vel, old.vel);
            m->crowdIndex_ = j;
        }
        rt.crowd = std::move(bigger);
        rt.crowdCapacity *= 2;
        idx = add(*rt.crowd, a, at);
    }
    a.crowdIndex_ = idx;
}

// Someone moved the agent's transform: follow along the ground when it is near, else place it again.
void NavigationSystem::syncFromTransform(NavMeshAgent& a) {
    if (!a.updatePosition) return;
    Transform& t = a.transform();
    if (t.version() == a.transformVersion_) return;
    a.transformVersion_ = t.version();
    Vec3 p = t.position() - Vec3{0, a.baseOffset, 0};
    if ((p - a.position_).sqrMagnitude() < 1e-12f) return;
    if (a.link_ != NavMeshAgent::LinkState::None || !a.mesh_) {
        a.position_ = p;
        return;
    }
    NavMeshRuntime& rt = *a.mesh_;
    const dtQueryFilter& filter = filterFor(a.areaMask);
    if (dist2D(p, a.position_) <= std::max(a.radius, 0.5f) && std::fabs(p.y - a.position_.y) <= a.height * 0.5f) {
        a.corridor_->movePosition(F3(p), rt.query, &filter);
        a.position_ = toVec(a.corridor_->getPos());
        if (a.crowdIndex_ >= 0) dtVcopy(rt.crowd->agent(a.crowdIndex_).npos, a.corridor_->getPos());
        return;
    }
    const bool hadPath = a.hasPath_;
    float ext[3];
    placementExtents(a, ext);
    Nearest n = nearest(p, ext, a.areaMask);
    leave(a);
    if (!n.rt) {
        detach(a);
        a.position_ = p;
        return;
    }
    join(a, *n.rt, n.ref, n.point);
    if (hadPath) computePath(a, a.destination_);
}

void NavigationSystem::writeTransform(NavMeshAgent& a, float dt) {
    Transform& t = a.transform();
    if (a.updatePosition) {
        Vec3 p = a.position_ + Vec3{0, a.baseOffset, 0};
        if (t.position() != p) t.setPosition(p);
    }
    if (a.updateRotation && dt > 0) {
        Vec3 dir{a.velocity_.x, 0, a.velocity_.z};
        if (dir.sqrMagnitude() > 0.01f && a.desiredVelocity_.sqrMagnitude() > 1e-6f)
            t.setRotation(Quat::RotateTowards(t.rotation(), Quat::LookRotation(dir), a.angularSpeed * dt));
    }
    a.transformVersion_ = t.version();
}

// ---- agents: paths -----------------------------------------------------------------------------

// Where the agent's paths begin on its mesh: the polygon it stands on, or the far end of its link.
bool NavigationSystem::agentStart(NavMeshAgent& a, Vec3& pos, unsigned int& ref) {
    NavMeshRuntime& rt = *a.mesh_;
    const dtQueryFilter& filter = filterFor(a.areaMask);
    const bool onLink = a.link_ != NavMeshAgent::LinkState::None;
    pos = onLink ? a.linkData_.endPos : a.position_;
    ref = onLink ? 0 : a.corridor_->getFirstPoly();
    if (ref && rt.query->isValidPolyRef(ref, &filter)) return true;
    float pt[3];
    dtPolyRef found = 0;
    rt.query->findNearestPoly(F3(pos), kEndExtents, &filter, &found, pt);
    ref = found;
    pos = toVec(pt);
    return ref != 0;
}

bool NavigationSystem::computePath(NavMeshAgent& a, Vec3 target) {
    NavMeshRuntime* rt = a.mesh_;
    auto invalid = [&a] {
        a.hasPath_ = false;
        a.pathStatus_ = NavMeshPathStatus::PathInvalid;
        return false;
    };
    if (!rt || !rt->query) return invalid();
    const dtQueryFilter& filter = filterFor(a.areaMask);
    Vec3 startPos;
    dtPolyRef startRef = 0;
    if (!agentStart(a, startPos, startRef)) return invalid();
    dtPolyRef endRef = 0;
    float endPt[3];
    rt->query->findNearestPoly(F3(target), kDestinationExtents, &filter, &endRef, endPt);
    if (!endRef) return invalid();
    dtPolyRef polys[kMaxPathPolys];
    int n = 0;
    if (dtStatusFailed(rt->query->findPath(startRef, endRef, F3(startPos), endPt, &filter, polys, &n, kMaxPathPolys)) ||
        n == 0)
        return invalid();
    const bool partial = polys[n - 1] != endRef;
    float endPos[3];
    dtVcopy(endPos, endPt);
    if (partial) rt->query->closestPointOnPoly(polys[n - 1], endPt, endPos, nullptr);
    a.corridor_->reset(startRef, F3(startPos));
    a.corridor_->setCorridor(endPos, polys, n);
    a.corners_.clear();
    a.hasPath_ = true;
    a.pathStatus_ = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    a.steeringTarget_ = toVec(endPos);
    return true;
}

bool NavigationSystem::SetDestination(NavMeshAgent& a, Vec3 target) {
    refreshStale();
    syncFromTransform(a);
    if (!a.mesh_) return false;
    a.destination_ = target;
    a.pathPending_ = true;
    a.pendingFrame_ = world().time().frameCount;
    return true;
}

bool NavigationSystem::SetPath(NavMeshAgent& a, const NavMeshPath& path) {
    refreshStale();
    syncFromTransform(a);
    if (!a.mesh_ || !a.mesh_->query || path.status == NavMeshPathStatus::PathInvalid || path.corners.empty())
        return false;
    NavMeshRuntime& rt = *a.mesh_;
    const Vec3 end = path.corners.back();
    bool taken = false;
    if (path.meshId_ == rt.id && path.meshVersion_ == rt.version && a.link_ == NavMeshAgent::LinkState::None) {
        // Take the path over from the polygon the agent stands on.
        const dtPolyRef here = a.corridor_->getFirstPoly();
        auto it = std::find(path.polys_.begin(), path.polys_.end(), here);
        if (it != path.polys_.end()) {
            const int k = static_cast<int>(it - path.polys_.begin());
            const int n = std::min(static_cast<int>(path.polys_.size()) - k, kMaxPathPolys);
            a.corridor_->setCorridor(F3(end), path.polys_.data() + k, n);
            a.corners_.clear();
            a.hasPath_ = true;
            taken = true;
        }
    }
    if (!taken && !computePath(a, end)) return false;
    a.pathStatus_ = path.status;
    a.pathPending_ = false;
    a.destination_ = end;
    return true;
}

// On the agent's own mesh, from where it stands (the far end of a link it is on).
bool NavigationSystem::CalculatePath(NavMeshAgent& a, Vec3 target, NavMeshPath& path) {
    refreshStale();
    syncFromTransform(a);
    NavMeshRuntime* rt = a.mesh_;
    if (!rt || !rt->query) {
        path.ClearCorners();
        return false;
    }
    Vec3 start;
    unsigned int startRef = 0;
    if (!agentStart(a, start, startRef)) {
        path.ClearCorners();
        return false;
    }
    return pathOn(*rt, startRef, start, target, a.areaMask, path);
}

void NavigationSystem::ResetPath(NavMeshAgent& a) {
    refreshStale();
    a.hasPath_ = a.pathPending_ = false;
    a.pathStatus_ = NavMeshPathStatus::PathComplete;
    if (a.mesh_ && a.link_ == NavMeshAgent::LinkState::None)
        a.corridor_->reset(a.corridor_->getFirstPoly(), F3(a.position_));
}

bool NavigationSystem::Warp(NavMeshAgent& a, Vec3 position) {
    refreshStale();
    float ext[3];
    placementExtents(a, ext);
    Nearest n = nearest(position, ext, a.areaMask);
    if (!n.rt) return false;
    leave(a);
    a.hasPath_ = a.pathPending_ = false;
    a.velocity_ = a.desiredVelocity_ = {};
    join(a, *n.rt, n.ref, n.point);
    writeTransform(a, 0);
    return true;
}

void NavigationSystem::CompleteOffMeshLink(NavMeshAgent& a) {
    if (a.link_ == NavMeshAgent::LinkState::None) return;
    refreshStale();
    const Vec3 end = a.linkData_.endPos;
    a.link_ = NavMeshAgent::LinkState::None;
    a.linkData_ = {};
    a.position_ = end;
    a.velocity_ = {};
    NavMeshRuntime* rt = a.mesh_;
    const dtQueryFilter& filter = filterFor(a.areaMask);
    if (rt && rt->query && rt->query->isValidPolyRef(a.corridor_->getFirstPoly(), &filter)) {
        addToCrowd(a);  // the corridor already starts at the far end
    } else {
        // The mesh changed while the agent was on the link: stand on whatever is there now.
        const bool hadPath = a.hasPath_;
        leave(a);
        tryPlace(a);
        if (a.mesh_ && hadPath) computePath(a, a.destination_);
        else if (!a.mesh_) a.hasPath_ = false;
    }
    writeTransform(a, 0);
}

float NavigationSystem::RemainingDistance(const NavMeshAgent& a) const {
    if (!a.hasPath_ || !a.mesh_ || !a.mesh_->query || a.mesh_->stale()) return 0.f;
    float len = straightLength(a);
    if (a.link_ != NavMeshAgent::LinkState::None) len += Vec3::Distance(a.position_, a.linkData_.endPos);
    return len;
}

// The length of the corridor's straight path from where the agent stands: its first few corners found
// afresh, the rest from the cached whole path when the corridor past them is the one it was made for.
float NavigationSystem::straightLength(const NavMeshAgent& a) const {
    const NavMeshRuntime& rt = *a.mesh_;
    const dtPathCorridor& c = *a.corridor_;
    const Vec3 pos = toVec(c.getPos());
    constexpr int kNear = kMaxCorners + 1;  // the start point and the next corners
    float verts[kNear * 3];
    unsigned char flags[kNear];
    int ns = 0;
    rt.query->findStraightPath(c.getPos(), c.getTarget(), c.getPath(), c.getPathCount(), verts, flags, nullptr, &ns,
                               kNear);
    const float nearLen = pathLength(pos, verts, ns);
    if (ns == 0 || (flags[ns - 1] & DT_STRAIGHTPATH_END)) return nearLen;

    if (!a.straight_) a.straight_ = std::make_unique<NavStraightPathCache>();
    NavStraightPathCache& cache = *a.straight_;
    const Vec3 last = toVec(&verts[(ns - 1) * 3]);
    const int count = c.getPathCount();
    const bool sameFarPart = cache.valid && cache.meshId == rt.id && cache.meshVersion == rt.version &&
                             cache.target == toVec(c.getTarget()) && static_cast<int>(cache.polys.size()) >= count &&
                             std::equal(c.getPath(), c.getPath() + count, cache.polys.end() - count);
    if (sameFarPart)
        for (size_t j = 0; j < cache.corners.size(); ++j)
            if (cache.corners[j] == last) return nearLen + cache.tail[j];

    float all[kMaxPathPolys * 3];
    int n = 0;
    rt.query->findStraightPath(c.getPos(), c.getTarget(), c.getPath(), count, all, nullptr, nullptr, &n, kMaxPathPolys);
    cache.meshId = rt.id;
    cache.meshVersion = rt.version;
    cache.target = toVec(c.getTarget());
    cache.polys.assign(c.getPath(), c.getPath() + count);
    cache.corners.resize(static_cast<size_t>(n));
    cache.tail.resize(static_cast<size_t>(n));
    float tail = 0;
    for (int i = n - 1; i >= 0; --i) {
        cache.corners[i] = toVec(&all[i * 3]);
        if (i + 1 < n) tail += Vec3::Distance(cache.corners[i], cache.corners[i + 1]);
        cache.tail[i] = tail;
    }
    cache.valid = true;
    return n > 0 ? Vec3::Distance(pos, cache.corners[0]) + cache.tail[0] : 0.f;
}

NavMeshPath NavigationSystem::CurrentPath(const NavMeshAgent& a) const {
    NavMeshPath p;
    p.status = a.pathStatus_;
    if (!a.hasPath_ || !a.mesh_ || !a.mesh_->query || a.mesh_->stale()) return p;
    const dtPathCorridor& c = *a.corridor_;
    float verts[kMaxPathPolys * 3];
    int ns = 0;
    a.mesh_->query->findStraightPath(c.getPos(), c.getTarget(), c.getPath(), c.getPathCount(), verts, nullptr, nullptr,
                                     &ns, kMaxPathPolys);
    if (a.link_ != NavMeshAgent::LinkState::None) p.corners.push_back(a.position_);
    for (int i = 0; i < ns; ++i) p.corners.push_back(toVec(&verts[i * 3]));
    p.polys_.assign(c.getPath(), c.getPath() + c.getPathCount());
    p.meshId_ = a.mesh_->id;
    p.meshVersion_ = a.mesh_->version;
    return p;
}

// ---- agents: movement --------------------------------------------------------------------------

void NavigationSystem::unstack(NavMeshRuntime& rt, NavMeshAgent& a) {
    NavCrowd::Agent* ca = &rt.crowd->agent(a.crowdIndex_);
    for (int j = 0; j < ca->nneis; ++j) {
        const NavCrowd::Agent* nei = listedNeighbour(rt, ca->neis[j]);
        if (!nei || ca->neis[j].idx > a.crowdIndex_) continue;
        const float dx = ca->npos[0] - nei->npos[0], dz = ca->npos[2] - nei->npos[2];
        if (dx * dx + dz * dz > kStackedDistance * kStackedDistance) continue;
        // A direction of its own for each agent of a stack, so they fan out rather than move as one.
        const float angle = kGoldenAngle * static_cast<float>(a.crowdIndex_ + world().time().frameCount);
        ca->npos[0] += std::cos(angle) * kUnstackStep;
        ca->npos[2] += std::sin(angle) * kUnstackStep;
        return;
    }
}

void NavigationSystem::steer(NavMeshRuntime& rt, NavMeshAgent& a, float dt) {
    unstack(rt, a);
    CrowdParams params = crowdParams(a);
    NavCrowd::Agent& ca = rt.crowd->agent(a.crowdIndex_);
    applyParams(ca, params);
    Vec3 desired{};
    bool finalApproach = false;
    if (a.hasPath_ && !a.isStopped) {
        const dtQueryFilter& filter = filterFor(a.areaMask);
        NavCorners& corners = a.corners_;
        float* verts = corners.verts;
        unsigned char* flags = corners.flags;
        dtPolyRef* polys = corners.polys;
        // The next two corners settle the steering unless the path may end soon after them: only then
        // does the one after count (for braking and arrival), and the search goes on to it.
        const float speed = std::max(a.speed, 0.f);
        const float brake = a.autoBraking && a.acceleration > 0 ? speed * speed / (2.f * a.acceleration) : 0.f;
        const float soon = std::max(a.stoppingDistance, 0.f) + brake + speed * dt + 1e-3f;
        auto findCorners = [&] {
            int k = a.corridor_->findCorners(verts, flags, polys, kNearCorners, rt.query, &filter);
            const bool ended = k > 0 && (flags[k - 1] & (DT_STRAIGHTPATH_END | DT_STRAIGHTPATH_OFFMESH_CONNECTION));
            if (!ended && (k < kNearCorners - 1 || pathLength(a.position_, verts, k) <= soon))
                k = a.corridor_->findCorners(verts, flags, polys, kMaxCorners, rt.query, &filter);
            return k;
        };
        const int frame = world().time().frameCount;
        const int phase = frame + a.crowdIndex_;
        int n = 0;
        if (cornersHold(rt, a, phase, speed * dt)) {
            n = corners.count;
        } else {
            n = findCorners();
            if (n > 1 && phase % kOptimizeEveryFrames == 0) {
                // Now and then cut the corner after the next one when it is already in sight (after a push, say).
                a.corridor_->optimizePathVisibility(&verts[3], params.pathOptimizationRange, rt.query, &filter);
                n = findCorners();
            }
            keepCorners(rt, a, n, frame);
        }
        if (n == 0) {
            arrive(rt, a);
            return;
        }
        const Vec3 next = toVec(verts);
        a.steeringTarget_ = next;
        const bool endAhead = flags[n - 1] & DT_STRAIGHTPATH_END;
        const bool linkAhead = flags[n - 1] & DT_STRAIGHTPATH_OFFMESH_CONNECTION;
        float v = std::max(a.speed, 0.f);
        if (endAhead) {
            const float rem = pathLength(a.position_, verts, n);
            finalApproach = n == 1 && rem <= kFinalApproachRadii * params.radius;
            const float left = rem - std::max(a.stoppingDistance, 0.f);
            if (a.stoppingDistance > 0 && left <= 0) v = 0;
            else if (a.autoBraking && a.acceleration > 0) v = std::min(v, std::sqrt(2.f * a.acceleration * std::max(left, 0.f)));
            if (a.stoppingDistance <= 0 && rem <= v * dt + 1e-4f) {
                arrive(rt, a);
                return;
            }
        }
        if (linkAhead && n == 1 && dist2D(a.position_, next) <= std::max(v * dt, 0.01f) + 1e-4f) {
            // The path's validity is looked at only every few frames: a link switched off meanwhile
            // is not taken.
            if (!rt.query->isValidPolyRef(polys[0], &filter)) {
                computePath(a, a.destination_);
                return;
            }
            enterLink(rt, a, polys[0]);
            return;
        }
        Vec3 dir{next.x - a.position_.x, 0, next.z - a.position_.z};
        const float len = dir.magnitude();
        if (len > 1e-6f) desired = dir * (v / len);
    }
    a.desiredVelocity_ = desired;
    if (finalApproach) {
        // Seeing no neighbours in this step, the crowd neither pushes it nor lists anyone to avoid.
        ca.queryRange = kNoCollisionRange;
        rt.crowd->requestVelocity(a.crowdIndex_, desired);
        return;
    }
    // Steer around the neighbours the crowd listed in its last update. Walls are left out: the corridor
    // keeps the agent off them, and counting them slows agents that walk up to a goal or a link by a wall.
    const int quality = static_cast<int>(a.obstacleAvoidanceType);
    const float desiredSpeed = desired.magnitude();
    if (quality > 0 && desiredSpeed > 0) rt.crowd->listFully(a.crowdIndex_);
    if (quality == 0 || desiredSpeed <= 0 || ca.nneis == 0) {
        moveWithoutAvoidance(rt, a, desired);
        return;
    }
    // Those standing still at the end of this agent's path are not steered around: walking round
    // them would never get it there. It pushes them aside instead.
    const Vec3 end = toVec(a.corridor_->getTarget());
    const float goalReach = kFinalApproachRadii * params.radius;
    auto standsOnGoal = [&](const NavCrowd::Agent& nei) {
        const auto* other = static_cast<const NavMeshAgent*>(nei.userData);
        return other && !other->hasPath_ && dist2D(toVec(nei.npos), end) <= goalReach + nei.radius + params.radius;
    };
    avoidance_->reset();
    const dtObstacleAvoidanceParams& ap = avoidanceParams_[std::min(quality, 4) - 1];
    for (int j = 0; j < ca.nneis; ++j) {
        const NavCrowd::Agent* nei = listedNeighbour(rt, ca.neis[j]);
        if (nei && !standsOnGoal(*nei) && mayMeet(ca, desired, *nei, ap.horizTime))
            avoidance_->addCircle(nei->npos, nei->radius, nei->vel, nei->dvel);
    }
    if (avoidance_->getObstacleCircleCount() == 0) {
        moveWithoutAvoidance(rt, a, desired);
        return;
    }
    const int frame = world().time().frameCount;
    const float tolerance = kResampleTolerance * desiredSpeed;
    if (a.avoidFrame_ >= 0 && frame - a.avoidFrame_ < kResampleFrames &&
        (desired - a.avoidDesired_).sqrMagnitude() <= tolerance * tolerance) {
        rt.crowd->requestVelocity(a.crowdIndex_, a.avoidVelocity_);
        return;
    }
    float nvel[3];
    avoidance_->sampleVelocityAdaptive(ca.npos, params.radius, desiredSpeed, ca.vel, F3(desired), nvel, &ap,
                                       nullptr);
    a.avoidVelocity_ = toVec(nvel);
    a.avoidDesired_ = desired;
    a.avoidFrame_ = frame;
    rt.crowd->requestVelocity(a.crowdIndex_, a.avoidVelocity_);
}

// The corners kept from an earlier frame still serve: found not long ago on this mesh, and the first one
// not so near that the agent may reach it before the next search. Walking its corridor only drops
// polygons behind the agent; whatever sets a new corridor forgets the corners.
bool NavigationSystem::cornersHold(const NavMeshRuntime& rt, const NavMeshAgent& a, int phase, float step) const {
    const NavCorners& c = a.corners_;
    if (c.frame < 0 || c.count == 0 || phase % kCornerSearchFrames == 0) return false;
    if (world().time().frameCount - c.frame >= kCornerSearchFrames) return false;
    if (c.mesh != &rt || c.meshVersion != rt.version) return false;
    return dist2D(a.position_, toVec(c.verts)) > step * static_cast<float>(kCornerSearchFrames) + kCornerMargin;
}

void NavigationSystem::keepCorners(const NavMeshRuntime& rt, NavMeshAgent& a, int n, int frame) {
    NavCorners& c = a.corners_;
    c.count = n;
    c.mesh = &rt;
    c.meshVersion = rt.version;
    c.frame = frame;
}

// Nothing to steer around: the wanted velocity, and the next encounter samples afresh.
void NavigationSystem::moveWithoutAvoidance(NavMeshRuntime& rt, NavMeshAgent& a, Vec3 desired) {
    a.avoidFrame_ = -1;
    rt.crowd->requestVelocity(a.crowdIndex_, desired);
}

void NavigationSystem::arrive(NavMeshRuntime& rt, NavMeshAgent& a) {
    const Vec3 end = toVec(a.corridor_->getTarget());
    NavCrowd::Agent& ca = rt.crowd->agent(a.crowdIndex_);
    dtVcopy(ca.npos, a.corridor_->getTarget());
    dtVset(ca.vel, 0, 0, 0);
    dtVset(ca.dvel, 0, 0, 0);
    rt.crowd->requestVelocity(a.crowdIndex_, Vec3{});
    a.corridor_->reset(a.corridor_->getLastPoly(), F3(end));
    a.position_ = end;
    a.steeringTarget_ = end;
    a.hasPath_ = false;
    a.velocity_ = a.desiredVelocity_ = {};
}

void NavigationSystem::enterLink(NavMeshRuntime& rt, NavMeshAgent& a, unsigned int linkRef) {
    dtPolyRef refs[2];
    float start[3], end[3];
    if (!a.corridor_->moveOverOffmeshConnection(linkRef, refs, start, end, rt.query)) {
        computePath(a, a.destination_);
        return;
    }
    a.corners_.clear();
    OffMeshLinkData d;
    d.startPos = toVec(start);
    d.endPos = toVec(end);
    d.valid = true;
    d.activated = true;
    if (const dtOffMeshConnection* con = rt.data->mesh()->getOffMeshConnectionByRef(linkRef);
        con && con->userId < rt.data->links().size())
        d.offMeshLink = rt.data->links()[con->userId];
    a.linkData_ = d;
    rt.crowd->remove(a.crowdIndex_);
    a.crowdIndex_ = -1;
    a.position_ = d.startPos;
    a.velocity_ = a.desiredVelocity_ = {};
    a.link_ = a.autoTraverseOffMeshLink ? NavMeshAgent::LinkState::Crossing : NavMeshAgent::LinkState::Waiting;
}

void NavigationSystem::crossLink(NavMeshAgent& a, float dt) {
    if (a.isStopped) {
        a.velocity_ = a.desiredVelocity_ = {};
        return;
    }
    Vec3 d = a.linkData_.endPos - a.position_;
    const float len = d.magnitude();
    const float step = std::max(a.speed, 0.f) * dt;
    if (len <= step || len < 1e-4f) {
        CompleteOffMeshLink(a);
        return;
    }
    a.velocity_ = d * (std::max(a.speed, 0.f) / len);
    a.desiredVelocity_ = a.velocity_;
    a.position_ += d * (step / len);
}

void NavigationSystem::afterCrowd(NavMeshRuntime& rt, NavMeshAgent& a) {
    // The crowd moved it freely; the corridor keeps it on the mesh.
    NavCrowd::Agent& ca = rt.crowd->agent(a.crowdIndex_);
    const dtQueryFilter& filter = filterFor(a.areaMask);
    a.corridor_->movePosition(ca.npos, rt.query, &filter);
    dtVcopy(ca.npos, a.corridor_->getPos());
    a.position_ = toVec(ca.npos);
    a.velocity_ = toVec(ca.vel);
    // The path's next polygons go invalid only when links switch off or a mesh changes under it: a look
    // every few frames, in turns, finds that soon enough.
    if (a.hasPath_ && (world().time().frameCount + a.crowdIndex_) % kValidityCheckFrames == 0 &&
        !a.corridor_->isValid(kValidityLookahead, rt.query, &filter))
        computePath(a, a.destination_);
}

// ---- frame -----------------------------------------------------------------------------------

void NavigationSystem::OnPreUpdate() {
    runDueBuilds();
    refreshInHook();
    applyLinkActivation();
    const int frame = world().time().frameCount;
    agentScratch_.assign(agents_.begin(), agents_.end());
    for (NavMeshAgent* a : agentScratch_) {
        syncFromTransform(*a);
        if (!a->mesh_) tryPlace(*a);
        if (a->pathPending_ && a->pendingFrame_ < frame) {
            a->pathPending_ = false;
            computePath(*a, a->destination_);
        }
    }
}

void NavigationSystem::OnFrameDone() { prepareRegroup(); }

void NavigationSystem::OnPostUpdate() {
    refreshInHook();
    applyLinkActivation();
    agentScratch_.assign(agents_.begin(), agents_.end());
    for (NavMeshAgent* a : agentScratch_) syncFromTransform(*a);
    const float dt = world().time().deltaTime;
    if (dt <= 0) return;
    stepping_ = true;
    for (auto& m : meshes_) {
        NavMeshRuntime& rt = *m;
        if (!rt.crowd) continue;
        std::vector<NavMeshAgent*>& members = agentScratch_;  // as they were before the step
        members.assign(rt.agents.begin(), rt.agents.end());
        for (NavMeshAgent* a : members)
            if (a->crowdIndex_ >= 0) steer(rt, *a, dt);
        // Who walks in the next frame steers around its neighbours; the others are only pushed.
        for (NavMeshAgent* a : rt.agents)
            if (a->crowdIndex_ >= 0) rt.crowd->agent(a->crowdIndex_).steers = a->hasPath_ || a->pathPending_;
        rt.crowd->update(dt);
        for (NavMeshAgent* a : members) {
            if (a->mesh_ != &rt) continue;
            if (a->crowdIndex_ >= 0) afterCrowd(rt, *a);
            else if (a->link_ == NavMeshAgent::LinkState::Crossing) crossLink(*a, dt);
            writeTransform(*a, dt);
        }
    }
    stepping_ = false;
}

}  // namespace engine

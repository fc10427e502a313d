/*
 * Turns boxes and links into a single Detour tile through Recast, in stages that a caller can
 * spread out with Step, run partly with Prepare or drain with Finish. Boxes become solid spans,
 * then a compact heightfield that is carved, eroded and split into regions, and last polygons
 * packed with the links into a tile. Between stages the work lives in State, which has no lock, so
 * one thread at a time may drive a job. A cache hit skips everything after the first stage. Errors
 * and empty results also end the job, and Finish tells them apart and fills the NavMeshData.
 */
#include "platform/navigation/NavMeshBuildJob.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshBuildCache.h"
#include "platform/navigation/NavMeshData.h"

namespace engine {
namespace {

// With 0.25 m cells the limit is 1024 m per side: a floor 1025 m long needs 4100 cells and is
// refused by Check.
constexpr int kMaxGridSide = 4096;  // cells per side; beyond this the floor wants a bigger cell size
constexpr int kVertsPerPoly = 6;
constexpr float kMaxEdgeLength = 12.f;
constexpr float kMaxSimplificationError = 1.3f;
constexpr float kMergeRegionArea = 20.f * 20.f;  // cells

// Keeps Recast's first error for the caller's message.
class BuildContext : public rcContext {
public:
    BuildContext() : rcContext(true) { enableTimer(false); }
    std::string firstError;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        // Later errors are often consequences of the first one, so the first is kept.
        if (category == RC_LOG_ERROR && firstError.empty()) firstError.assign(msg, static_cast<size_t>(len));
    }
};

// These deleters let Step return from any failed call without leaking the Recast objects it holds.
struct HeightfieldFree { void operator()(rcHeightfield* p) const { rcFreeHeightField(p); } };
struct CompactFree { void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); } };
struct ContourFree { void operator()(rcContourSet* p) const { rcFreeContourSet(p); } };
struct PolyMeshFree { void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); } };
struct DetailFree { void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); } };

// Recast keeps 0 for "nothing"; walkable areas are stored one up while building.
unsigned char recastArea(int area) { return static_cast<unsigned char>(std::clamp(area, 0, NavMesh::MaxAreas - 1) + 1); }

// The faces of a box as corner cycles, with the axis each one faces along (0 x, 1 y, 2 z) and its side.
struct Face {
    int c[4];
    int axis;
    bool positive;
};
constexpr Face kFaces[6] = {
    {{0, 2, 6, 4}, 0, false}, {{1, 3, 7, 5}, 0, true}, {{0, 1, 5, 4}, 1, false},
    {{2, 3, 7, 6}, 1, true},  {{0, 1, 3, 2}, 2, false}, {{4, 5, 7, 6}, 2, true},
};

// Outward direction of a face in world space, also for flat boxes (a floor plane of height 0).
Vec3 faceOutward(const NavMeshBuildSource& s, const Face& f) {
    const Vec3 axes[3] = {s.corners[1] - s.corners[0], s.corners[2] - s.corners[0], s.corners[4] - s.corners[0]};
    Vec3 d = axes[f.axis];
    // A flat box has no edge along this axis, so the normal comes from the other two edges. Taking
    // them in cyclic order keeps the sign: for y it is z cross x, which points to +y.
    if (d.sqrMagnitude() < 1e-12f) {
        const Vec3& a = axes[(f.axis + 1) % 3];
        const Vec3& b = axes[(f.axis + 2) % 3];
        d = Vec3::Cross(a, b);
    }
    return f.positive ? d : -d;
}

struct Triangles {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
};

// A box standing upright (turned about the vertical axis at most) has a flat top and straight sides:
// it is written as one solid span per cell it covers, which is exact and much cheaper than its faces.
bool isUpright(const NavMeshBuildSource& s) {
    const Vec3 up = s.corners[2] - s.corners[0];
    const float h = up.magnitude();
    if (h < 1e-6f) {  // flat: upright when its plane is horizontal
        Vec3 n = Vec3::Cross(s.corners[4] - s.corners[0], s.corners[1] - s.corners[0]);
        const float m = n.magnitude();
        return m > 1e-9f && std::fabs(n.y) / m > 0.99999f;
    }
    // The absolute value also accepts a box turned upside down. The threshold allows a tilt of
    // about a quarter of a degree; anything steeper goes through addBox.
    return std::fabs(up.y) / h > 0.99999f;
}

// Fills the cells whose centre lies inside the box's outline, each with one span from the lowest
// to the highest corner. An obstacle is solid here too, but with the null area, so nobody walks on
// top of it.
void addUprightBox(rcContext& ctx, rcHeightfield& hf, const NavMeshBuildSource& s, int flagMergeThr) {
    float lo = s.corners[0].y, hi = s.corners[0].y;
    for (const Vec3& c : s.corners) {
        lo = std::min(lo, c.y);
        hi = std::max(hi, c.y);
    }
    // The outline from above, as a cycle (bottom corners -x-z, +x-z, +x+z, -x+z).
    const Vec2 q[4] = {{s.corners[0].x, s.corners[0].z}, {s.corners[1].x, s.corners[1].z},
                       {s.corners[5].x, s.corners[5].z}, {s.corners[4].x, s.corners[4].z}};
    float minx = q[0].x, maxx = q[0].x, minz = q[0].y, maxz = q[0].y;
    for (const Vec2& p : q) {
        minx = std::min(minx, p.x);
        maxx = std::max(maxx, p.x);
        minz = std::min(minz, p.y);
        maxz = std::max(maxz, p.y);
    }
    const float ics = 1.f / hf.cs, ich = 1.f / hf.ch;
    const int x0 = std::max(0, static_cast<int>(std::floor((minx - hf.bmin[0]) * ics)));
    // Clamping matters even for a box that defines the bounds: with 0.25 m cells, a 10 m floor has
    // 40 columns, and its far edge computes to index 40, one past the last.
    const int x1 = std::min(hf.width - 1, static_cast<int>(std::floor((maxx - hf.bmin[0]) * ics)));
    const int z0 = std::max(0, static_cast<int>(std::floor((minz - hf.bmin[2]) * ics)));
    const int z1 = std::min(hf.height - 1, static_cast<int>(std::floor((maxz - hf.bmin[2]) * ics)));
    const int smin = std::clamp(static_cast<int>(std::floor((lo - hf.bmin[1]) * ich)), 0, RC_SPAN_MAX_HEIGHT);
    // Bottoms round down and tops round up. With 0.125 m cells and a grid starting at -0.125, a
    // box from y 0 to 1 fills 1 to 9. A flat floor at 0 gives 1 and 1, so the top is raised to 2;
    // a span must be at least one cell thick.
    const int smax = std::clamp(static_cast<int>(std::ceil((hi - hf.bmin[1]) * ich)), smin + 1, RC_SPAN_MAX_HEIGHT);
    const unsigned char area = s.area == NavMesh::NotWalkableArea ? RC_NULL_AREA : recastArea(s.area);
    auto side = [](Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            const Vec2 c{hf.bmin[0] + (x + 0.5f) * hf.cs, hf.bmin[2] + (z + 0.5f) * hf.cs};
            bool pos = false, neg = false;
            for (int i = 0; i < 4; ++i) {
                // The sign tells on which side of an edge the cell centre lies. Inside the outline
                // all four signs agree, whichever way the corners run, so a mirrored box works
                // too. A centre exactly on an edge gives 0, sets neither flag and counts as
                // inside.
                const float d = side(q[i], q[(i + 1) % 4], c);
                pos |= d > 0;
                neg |= d < 0;
            }
            if (pos && neg) continue;  // cell centre outside the outline
            rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax), area,
                      flagMergeThr);
        }
    }
}

// Handles tilted boxes: each face becomes two triangles, appended to the shared lists for one
// rasterization call later. Only faces pointing up steeply enough get the box's area. With a 45
// degree limit the cosine is 0.707, so the top of a box tilted by 30 degrees (0.866) is walkable
// and one tilted by 50 degrees (0.643) is not.
void addBox(const NavMeshBuildSource& s, float walkableCos, Triangles& out) {
    // Vertex number of this box's first corner; the face tables count from 0 within each box, so
    // their indices are shifted by it.
    const int base = static_cast<int>(out.verts.size() / 3);
    for (const Vec3& c : s.corners) {
        out.verts.push_back(c.x);
        out.verts.push_back(c.y);
        out.verts.push_back(c.z);
    }
    const bool obstacle = s.area == NavMesh::NotWalkableArea;
    for (const Face& f : kFaces) {
        const Vec3 outward = faceOutward(s, f);
        const int quad[2][3] = {{f.c[0], f.c[1], f.c[2]}, {f.c[0], f.c[2], f.c[3]}};
        for (const auto& t : quad) {
            int a = t[0], b = t[1], c = t[2];
            Vec3 n = Vec3::Cross(s.corners[b] - s.corners[a], s.corners[c] - s.corners[a]);
            float len = n.magnitude();
            if (len < 1e-8f) continue;  // side of a flat box
            // Recast takes counter-clockwise triangles (seen from outside) as facing out.
            if (Vec3::Dot(n, outward) < 0) {
                std::swap(b, c);
                n = -n;
            }
            out.tris.push_back(base + a);
            out.tris.push_back(base + b);
            out.tris.push_back(base + c);
            const bool walkable = !obstacle && n.y / len >= walkableCos;
            out.areas.push_back(walkable ? recastArea(s.area) : RC_NULL_AREA);
        }
    }
}

// Convex outline of a box seen from above, for carving obstacles (monotone chain over 8 corners).
std::vector<float> footprint(const NavMeshBuildSource& s, float y) {
    std::vector<Vec2> p;
    for (const Vec3& c : s.corners) p.push_back({c.x, c.z});
    std::sort(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    // The lower and upper chains are written into one array. Popping on a cross product of 0 or
    // less removes collinear points and duplicates, so the 8 corners of an upright box, which fall
    // on 4 points seen from above, leave exactly 4.
    std::vector<Vec2> hull(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
        hull[k++] = p[i];
    }
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], p[i - 1]) <= 0) --k;
        hull[k++] = p[i - 1];
    }
    // The upper chain ends on the starting point again, so the last entry is dropped.
    hull.resize(k > 0 ? k - 1 : 0);
    std::vector<float> verts;
    for (Vec2 h : hull) {
        verts.push_back(h.x);
        verts.push_back(y);
        verts.push_back(h.y);
    }
    return verts;
}

bool anyWalkable(const NavMeshBuildInput& input) {
    return std::any_of(input.sources.begin(), input.sources.end(),
                       [](const NavMeshBuildSource& s) { return s.area != NavMesh::NotWalkableArea; });
}

// Converts metres to whole cells, rounding so that the agent never gets less room than asked:
// height and radius go up, climb goes down. With 0.25 m cells, 0.125 m high, the default agent has
// height 2 / 0.125 = 16, climb 0.4 / 0.125 = 3.2, so 3, and radius 0.5 / 0.25 = 2. The minimum
// region of 2 m² becomes 2 / 0.0625 = 32 cells.
rcConfig configFor(const NavMeshBuildSettings& st, Vec3 bmin, Vec3 bmax) {
    rcConfig cfg{};
    cfg.cs = st.resolvedCellSize();
    cfg.ch = st.resolvedCellHeight();
    cfg.walkableSlopeAngle = std::clamp(st.agentSlope, 0.f, 89.f);
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(st.agentHeight / cfg.ch)));
    cfg.walkableClimb = static_cast<int>(std::floor(st.agentClimb / cfg.ch));
    // The small subtraction absorbs float error: when the cell is a third of the radius, the
    // quotient may come out just above 3, and a plain ceil would erode 4 cells instead of 3.
    cfg.walkableRadius = static_cast<int>(std::ceil(st.agentRadius / cfg.cs - 1e-3f));
    cfg.maxEdgeLen = static_cast<int>(kMaxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = kMaxSimplificationError;
    cfg.minRegionArea = static_cast<int>(std::max(0.f, st.minRegionArea) / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(kMergeRegionArea);
    cfg.maxVertsPerPoly = kVertsPerPoly;
    cfg.detailSampleDist = cfg.cs * 6.f;
    cfg.detailSampleMaxError = cfg.ch;
    rcVcopy(cfg.bmin, &bmin.x);
    rcVcopy(cfg.bmax, &bmax.x);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return cfg;
}

// The order counts: Prepare compares stages with <, and Step runs the current one and moves on to
// the next.
enum Stage { kStart, kRasterize, kDistances, kRegions, kTile, kDone };

}  // namespace

struct NavMeshBuildJob::State {
    int stage = kStart;
    std::string error;  // set when a stage failed; nothing runs after it
    bool empty = false;  // nothing walkable: data without a mesh
    Vec3 bmin{}, bmax{};
    rcConfig cfg{};
    BuildContext ctx;
    std::unique_ptr<rcCompactHeightfield, CompactFree> chf;
    std::shared_ptr<const std::vector<unsigned char>> tile;  // the finished Detour tile
};

NavMeshBuildJob::NavMeshBuildJob(NavMeshBuildInput input) : input_(std::move(input)), state_(std::make_unique<State>()) {}
NavMeshBuildJob::~NavMeshBuildJob() = default;

// The floor starts at least one whole cell below the lowest point. With cell height 0.125, a
// lowest point at 0 gives floor(0 - 1) * 0.125 = -0.125, and one at 0.3 gives floor(2.4 - 1) *
// 0.125 = 0.125.
void NavMeshBuildJob::Bounds(const NavMeshBuildInput& input, Vec3& bmin, Vec3& bmax) {
    const NavMeshBuildSettings& st = input.settings;
    // Bounds of everything, with head room above the highest surface so link ends fit in the tile.
    bmin = {1e30f, 1e30f, 1e30f};
    bmax = {-1e30f, -1e30f, -1e30f};
    auto grow = [&](Vec3 p) {
        bmin = {std::min(bmin.x, p.x), std::min(bmin.y, p.y), std::min(bmin.z, p.z)};
        bmax = {std::max(bmax.x, p.x), std::max(bmax.y, p.y), std::max(bmax.z, p.z)};
    };
    for (const auto& s : input.sources)
        for (const Vec3& c : s.corners) grow(c);
    for (const auto& l : input.links) {
        grow(l.start);
        grow(l.end);
    }
    // Heights on whole cells from y = 0, so floors at round heights come out exact.
    bmin.y = std::floor(bmin.y / st.resolvedCellHeight() - 1.f) * st.resolvedCellHeight();
    bmax.y += st.agentHeight;
    // Without boxes there is nothing to build on, so the bounds collapse to zero; otherwise an
    // input without links either would keep the inverted start values of 1e30.
    if (input.sources.empty()) bmin = bmax = {};
}

// Returns an empty string when the input can be built. An input with nothing walkable passes
// without a look at its grid size, because Step turns it into an empty result and never allocates
// a grid for it.
std::string NavMeshBuildJob::Check(const NavMeshBuildInput& input) {
    const NavMeshBuildSettings& st = input.settings;
    if (st.agentRadius < 0 || st.agentHeight <= 0 || st.agentClimb < 0) return "agent radius, height or climb out of range";
    if (!anyWalkable(input)) return "";
    Vec3 bmin, bmax;
    Bounds(input, bmin, bmax);
    const rcConfig cfg = configFor(st, bmin, bmax);
    if (cfg.width > kMaxGridSide || cfg.height > kMaxGridSide)
        return "floor too large for the cell size (" + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
               " cells)";
    return "";
}

// Also true after a failure or an empty result; Finish is what reports which one it was.
bool NavMeshBuildJob::finished() const { return state_->stage == kDone; }

// Runs up to and including the distance field, leaving regions and tile creation to later Step or
// Finish calls. It stops early when the job ends on an error, an empty input or a cache hit, and
// does nothing if those stages are already past.
void NavMeshBuildJob::Prepare() {
    while (state_->stage < kRegions && Step()) {
    }
}

// Runs one stage and returns true while another remains. False means the job is done, whether by
// success, failure or an empty result, and further calls change nothing.
bool NavMeshBuildJob::Step() {
    State& s = *state_;
    if (s.stage == kDone) return false;
    const NavMeshBuildSettings& st = input_.settings;
    rcConfig& cfg = s.cfg;
    rcContext& ctx = s.ctx;
    // Ends the job: the message is stored for Finish, the large heightfield is freed at once, and
    // the returned false lets each caller write return fail(...).
    auto fail = [&s](std::string message) {
        s.error = std::move(message);
        s.chf.reset();
        s.stage = kDone;
        return false;
    };
    switch (s.stage) {
    case kStart: {
        if (std::string problem = Check(input_); !problem.empty()) return fail(problem);
        Bounds(input_, s.bmin, s.bmax);
        if (!anyWalkable(input_)) {
            s.empty = true;
            s.stage = kDone;
            return false;
        }
        cfg = configFor(st, s.bmin, s.bmax);
        // The links are part of the cache key in their order, so the link indices stored in a
        // cached tile match this input's list as well.
        if ((s.tile = NavMeshBuildCache::Find(input_))) {
            s.stage = kDone;
            return false;
        }
        s.stage = kRasterize;
        return true;
    }
    case kRasterize: {
        // The solid heightfield is needed only in this stage; it is freed on return, and the
        // compact one made from it goes on in State.
        std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
        if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
            return fail("out of memory for the heightfield");
        const float walkableCos = std::cos(cfg.walkableSlopeAngle * kDeg2Rad);
        Triangles tris;
        for (const auto& src : input_.sources) {
            if (isUpright(src)) addUprightBox(ctx, *solid, src, cfg.walkableClimb);
            else addBox(src, walkableCos, tris);
        }
        // The triangles of all tilted boxes go in together, after the upright boxes have added
        // their spans directly. An input of upright boxes alone has none and skips the call.
        if (!tris.areas.empty() &&
            !rcRasterizeTriangles(&ctx, tris.verts.data(), static_cast<int>(tris.verts.size() / 3), tris.tris.data(),
                                  tris.areas.data(), static_cast<int>(tris.areas.size()), *solid, cfg.walkableClimb))
            return fail("rasterization failed: " + s.ctx.firstError);
        // No ledge filter: erosion already keeps agents a radius off every drop, and the filter would
        // take one more cell off each floor's rim.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
        // Runs after the low-hanging pass, because that pass can make spans walkable again; this
        // one then removes those without enough clear height above them.
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
        s.chf.reset(rcAllocCompactHeightfield());
        if (!s.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *s.chf))
            return fail("compact heightfield failed: " + s.ctx.firstError);
        s.stage = kDistances;
        return true;
    }
    case kDistances: {
        // Obstacles carve their outline before erosion, so agents keep their radius away from them.
        for (const auto& src : input_.sources) {
            if (src.area != NavMesh::NotWalkableArea) continue;
            // The height range reaches one climb below the obstacle, so ground just under a
            // slightly raised box is carved too: with climb 0.4, a box whose bottom is at 0.3
            // carves from -0.1 and takes in a floor at 0.
            float lo = src.corners[0].y, hi = src.corners[0].y;
            for (const Vec3& c : src.corners) {
                lo = std::min(lo, c.y);
                hi = std::max(hi, c.y);
            }
            std::vector<float> outline = footprint(src, lo);
            // Nine floats are three points. An obstacle with no extent seen from above leaves only
            // two and encloses no cells.
            if (outline.size() >= 9)
                // A few cells over the top: span heights are rounded up to whole cells.
                rcMarkConvexPolyArea(&ctx, outline.data(), static_cast<int>(outline.size() / 3), lo - st.agentClimb,
                                     hi + 2 * cfg.ch, RC_NULL_AREA, *s.chf);
        }
        // Erosion comes first because the distance field measures from the borders of the areas
        // that are left. The next stage grows its regions from that field.
        if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *s.chf) || !rcBuildDistanceField(&ctx, *s.chf))
            return fail("region build failed: " + s.ctx.firstError);
        s.stage = kRegions;
        return true;
    }
    case kRegions:
        // The border size is 0 because the whole input is one tile with no neighbours to overlap.
        // Regions smaller than minRegionArea are dropped, and those under mergeRegionArea are
        // joined to a neighbour where possible.
        if (!rcBuildRegions(&ctx, *s.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
            return fail("region build failed: " + s.ctx.firstError);
        s.stage = kTile;
        return true;
    case kTile:
        break;
    }

    // The last stage runs in one go: region outlines are traced and simplified, cut into convex
    // polygons, given height detail and packed with the links into a Detour tile.
    std::unique_ptr<rcContourSet, ContourFree> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *s.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return fail("contour build failed: " + s.ctx.firstError);
    // This is a success without a mesh, not an error. No tile exists, so nothing is cached and an
    // equal input goes through the stages again.
    if (cset->nconts == 0) {  // nothing walkable is left (all eroded or carved)
        s.chf.reset();
        s.empty = true;
        s.stage = kDone;
        return false;
    }

    std::unique_ptr<rcPolyMesh, PolyMeshFree> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
        return fail("polygon mesh failed: " + s.ctx.firstError);
    std::unique_ptr<rcPolyMeshDetail, DetailFree> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *s.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return fail("detail mesh failed: " + s.ctx.firstError);
    // The detail mesh was the last step to read the compact heightfield, so its memory is released
    // before the tile is made.
    s.chf.reset();
    // Detour's 16-bit vertex indices can't address this many; checking here gives a clearer
    // message than the general failure of dtCreateNavMeshData.
    if (pmesh->nverts >= 0xffff) return fail("too many vertices for one tile");

    // Back to the engine's area numbers; a polygon's flags are its area's mask bit.
    for (int i = 0; i < pmesh->npolys; ++i) {
        // Undoes the shift of recastArea: area 3 was stored as 4, comes back as 3 here and gets
        // the flag 1 << 3 = 8.
        int area = pmesh->areas[i] == RC_NULL_AREA ? 0 : pmesh->areas[i] - 1;
        pmesh->areas[i] = static_cast<unsigned char>(area);
        pmesh->flags[i] = static_cast<unsigned short>(1u << area);
    }

    const int nlinks = static_cast<int>(input_.links.size());
    std::vector<float> linkVerts, linkRad;
    std::vector<unsigned short> linkFlags;
    std::vector<unsigned char> linkAreas, linkDir;
    std::vector<unsigned int> linkIds;
    // Link ends snap to ground within this distance (authored ends often sit on the eroded rim).
    const float snap = std::max(1.f, st.agentRadius * 2.f);
    for (int i = 0; i < nlinks; ++i) {
        const auto& l = input_.links[i];
        const int area = std::clamp(l.area, 0, NavMesh::MaxAreas - 1);
        for (Vec3 p : {l.start, l.end}) {
            linkVerts.push_back(p.x);
            linkVerts.push_back(p.y);
            linkVerts.push_back(p.z);
        }
        linkRad.push_back(snap);
        linkFlags.push_back(static_cast<unsigned short>(1u << area));
        linkAreas.push_back(static_cast<unsigned char>(area));
        linkDir.push_back(l.bidirectional ? DT_OFFMESH_CON_BIDIR : 0);
        // The user id is the link's position in the input. Finish fills its list of link
        // components in the same order, so an id found in the tile leads to the right component.
        linkIds.push_back(static_cast<unsigned int>(i));
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    if (nlinks > 0) {
        params.offMeshConVerts = linkVerts.data();
        params.offMeshConRad = linkRad.data();
        params.offMeshConFlags = linkFlags.data();
        params.offMeshConAreas = linkAreas.data();
        params.offMeshConDir = linkDir.data();
        params.offMeshConUserID = linkIds.data();
        params.offMeshConCount = nlinks;
    }
    params.walkableHeight = st.agentHeight;
    params.walkableRadius = st.agentRadius;
    params.walkableClimb = st.agentClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* navData = nullptr;
    int navDataSize = 0;
    if (!dtCreateNavMeshData(&params, &navData, &navDataSize)) return fail("Detour data creation failed");
    // The builder's buffer comes from Detour's allocator and has to go back through dtFree, so the
    // bytes are copied into a vector that the cache and this job can share.
    auto tile = std::make_shared<std::vector<unsigned char>>(navData, navData + navDataSize);
    dtFree(navData);
    NavMeshBuildCache::Store(input_, tile);
    s.tile = std::move(tile);
    s.stage = kDone;
    return false;
}

// Drains the remaining stages on the calling thread, then hands the result to data. On failure it
// returns false before touching data, so the old contents stay; an input with nothing walkable
// succeeds and assigns a null mesh. The error pointer may be null.
bool NavMeshBuildJob::Finish(NavMeshData& data, bool bumpVersion, std::string* error) {
    while (Step()) {
    }
    State& s = *state_;
    if (!s.error.empty()) {
        if (error) *error = s.error;
        return false;
    }
    std::vector<Ref<OffMeshLink>> linkRefs;
    if (s.empty) {
        data.assign(nullptr, {}, input_, s.bmin, s.bmax, bumpVersion);
        return true;
    }
    // Detour frees the tile with the mesh: it gets its own copy, the cache keeps the original.
    const std::vector<unsigned char>& tile = *s.tile;
    // The memory must come from dtAlloc, because the mesh will release it with dtFree.
    auto* bytes = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
    if (!bytes) {
        if (error) *error = "out of memory for the Detour tile";
        return false;
    }
    std::memcpy(bytes, tile.data(), tile.size());
    dtNavMesh* nav = dtAllocNavMesh();
    // DT_TILE_FREE_DATA gives the bytes to the mesh only once init succeeds. After a failure they
    // are still ours and are freed separately from the mesh.
    if (!nav || dtStatusFailed(nav->init(bytes, static_cast<int>(tile.size()), DT_TILE_FREE_DATA))) {
        dtFree(bytes);
        dtFreeNavMesh(nav);
        if (error) *error = "Detour mesh init failed";
        return false;
    }
    // Taken from this job's own input, since a cached tile may have been built for other link
    // components at the same places.
    for (const NavMeshBuildLink& l : input_.links) linkRefs.push_back(l.link);
    data.assign(nav, std::move(linkRefs), input_, s.bmin, s.bmax, bumpVersion);
    return true;
}

}  // namespace engine

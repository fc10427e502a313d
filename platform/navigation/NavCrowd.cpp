#include "platform/navigation/NavCrowd.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// Cells of the neighbour grid, a third of the longest range (fewer agents to look at than in larger
// ones; a search looks in a few rows of cells that lie one after another). A lone agent far off only
// makes the grid coarser, never wrong.
constexpr float kCellsPerRange = 3.f;
constexpr float kMinCellSize = 0.5f;
constexpr int kCellsPerAgent = 4;
constexpr int kMinCells = 256;
constexpr int kCollisionIterations = 4;
constexpr float kCollisionResolveFactor = 0.7f;

// Keeps the nearest kMaxNeighbours, nearest first; one as near as a listed one goes before it.
int addNeighbour(int idx, float dist, NavCrowd::Neighbour* neis, int n) {
    constexpr int kMax = NavCrowd::kMaxNeighbours;
    int at = n;
    if (n > 0 && dist < neis[n - 1].dist) {
        at = 0;
        while (dist > neis[at].dist) ++at;
        const int move = std::min(n - at, kMax - at - 1);
        if (move > 0) std::memmove(&neis[at + 1], &neis[at], sizeof(NavCrowd::Neighbour) * static_cast<size_t>(move));
    } else if (n >= kMax) {
        return n;
    }
    neis[at] = {idx, dist};
    return std::min(n + 1, kMax);
}

void integrate(NavCrowd::Agent& ag, float dt) {
    const float maxDelta = ag.maxAcceleration * dt;
    float dv[3] = {ag.dvel[0] - ag.vel[0], ag.dvel[1] - ag.vel[1], ag.dvel[2] - ag.vel[2]};
    const float ds = std::sqrt(dv[0] * dv[0] + dv[1] * dv[1] + dv[2] * dv[2]);
    if (ds > maxDelta) {
        const float s = maxDelta / ds;
        dv[0] *= s;
        dv[1] *= s;
        dv[2] *= s;
    }
    for (int k = 0; k < 3; ++k) ag.vel[k] += dv[k];
    if (std::sqrt(ag.vel[0] * ag.vel[0] + ag.vel[1] * ag.vel[1] + ag.vel[2] * ag.vel[2]) > 0.0001f) {
        for (int k = 0; k < 3; ++k) ag.npos[k] += ag.vel[k] * dt;
    } else {
        ag.vel[0] = ag.vel[1] = ag.vel[2] = 0;
    }
}

}  // namespace

int NavCrowd::add(const float* pos, float radius, float height, float maxAcceleration, float queryRange,
                  const void* userData) {
    for (size_t i = 0; i < agents_.size(); ++i) {
        if (agents_[i].active) continue;
        Agent& a = agents_[i];
        a = Agent{};
        a.active = true;
        std::copy(pos, pos + 3, a.npos);
        a.radius = radius;
        a.height = height;
        a.maxAcceleration = maxAcceleration;
        a.queryRange = queryRange;
        a.userData = userData;
        return static_cast<int>(i);
    }
    return -1;
}

// A grid over where the agents stand, each agent in the cell of its centre, so that a search visits
// only the cells within its range and every agent there once. The cells are as large as the longest
// range (at most 3 x 3 of them to look in) and hold copies of the positions, in cell order.
void NavCrowd::listNeighbours() {
    const int count = capacity();
    float minX = 0, minZ = 0, maxX = 0, maxZ = 0, range = 0, maxRadius = 0;
    int active = 0;
    for (const Agent& a : agents_) {
        if (!a.active) continue;
        if (active++ == 0) {
            minX = maxX = a.npos[0];
            minZ = maxZ = a.npos[2];
        }
        minX = std::min(minX, a.npos[0]);
        maxX = std::max(maxX, a.npos[0]);
        minZ = std::min(minZ, a.npos[2]);
        maxZ = std::max(maxZ, a.npos[2]);
        range = std::max(range, a.queryRange);
        maxRadius = std::max(maxRadius, a.radius);
    }
    grid_.valid = false;
    if (active == 0) return;
    float cell = std::max(range / kCellsPerRange, kMinCellSize);
    const long long maxCells = static_cast<long long>(active) * kCellsPerAgent + kMinCells;
    auto span = [&](float extent) { return static_cast<long long>(extent / cell) + 1; };
    while (span(maxX - minX) * span(maxZ - minZ) > maxCells) cell *= 2;
    const int nx = static_cast<int>(span(maxX - minX)), nz = static_cast<int>(span(maxZ - minZ));
    grid_ = {minX, minZ, 1.f / cell, nx, nz, true};

    cellStart_.assign(static_cast<size_t>(nx) * nz + 1, 0);
    agentCell_.assign(static_cast<size_t>(count), -1);
    for (int i = 0; i < count; ++i) {
        const Agent& a = agents_[static_cast<size_t>(i)];
        if (!a.active) continue;
        const int c = grid_.cellOf(a.npos[2], minZ, nz) * nx + grid_.cellOf(a.npos[0], minX, nx);
        agentCell_[static_cast<size_t>(i)] = c;
        ++cellStart_[static_cast<size_t>(c) + 1];
    }
    for (size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
    cellAgents_.resize(static_cast<size_t>(active));
    cellFill_.assign(cellStart_.begin(), cellStart_.end() - 1);
    for (int i = 0; i < count; ++i)
        if (const int c = agentCell_[static_cast<size_t>(i)]; c >= 0) {
            const Agent& a = agents_[static_cast<size_t>(i)];
            cellAgents_[static_cast<size_t>(cellFill_[static_cast<size_t>(c)]++)] = {a.npos[0], a.npos[1], a.npos[2],
                                                                                      a.height, i};
        }

    for (int i = 0; i < count; ++i) {
        Agent& ag = agents_[static_cast<size_t>(i)];
        if (!ag.active) continue;
        std::copy(ag.npos, ag.npos + 3, ag.listedPos);
        ag.listedRange = ag.queryRange;
        ag.listed = true;
        ag.shortList = !ag.steers && ag.radius + maxRadius < ag.queryRange;
        // One that will not steer only needs the ones it may touch: the nearest, within its reach.
        ag.nneis = search(i, ag.shortList ? ag.radius + maxRadius : ag.queryRange);
    }
}

int NavCrowd::search(int self, float range) {
    Agent& ag = agents_[static_cast<size_t>(self)];
    const float r2 = range * range;
    const float* p = ag.listedPos;
    const int x0 = grid_.cellOf(p[0] - range, grid_.minX, grid_.nx), x1 = grid_.cellOf(p[0] + range, grid_.minX, grid_.nx);
    const int z0 = grid_.cellOf(p[2] - range, grid_.minZ, grid_.nz), z1 = grid_.cellOf(p[2] + range, grid_.minZ, grid_.nz);
    int n = 0;
    for (int z = z0; z <= z1; ++z) {
        const size_t row = static_cast<size_t>(z) * grid_.nx;
        // The cells of one row lie one after another.
        const int end = cellStart_[row + x1 + 1];
        for (int k = cellStart_[row + x0]; k < end; ++k) {
            const Placed& other = cellAgents_[static_cast<size_t>(k)];
            if (other.idx == self) continue;
            const float dx = p[0] - other.x, dz = p[2] - other.z;
            const float d2 = dx * dx + dz * dz;
            if (d2 > r2) continue;
            if (std::fabs(p[1] - other.y) >= (ag.height + other.height) / 2.f) continue;
            n = addNeighbour(other.idx, d2, ag.neis, n);
        }
    }
    return n;
}

void NavCrowd::listFully(int idx) {
    Agent& ag = agents_[static_cast<size_t>(idx)];
    if (!ag.shortList || !ag.listed || !grid_.valid) return;
    ag.shortList = false;
    ag.nneis = search(idx, ag.listedRange);
}

void NavCrowd::update(float dt) {
    listNeighbours();
    for (Agent& ag : agents_) {
        if (!ag.active) continue;
        std::copy(ag.target, ag.target + 3, ag.dvel);
        integrate(ag, dt);
    }
    // Overlapping agents part, each moving half the overlap, over a few passes.
    const int count = capacity();
    for (int iter = 0; iter < kCollisionIterations; ++iter) {
        for (int i = 0; i < count; ++i) {
            Agent& ag = agents_[static_cast<size_t>(i)];
            if (!ag.active) continue;
            ag.disp[0] = ag.disp[1] = ag.disp[2] = 0;
            float w = 0;
            for (int j = 0; j < ag.nneis; ++j) {
                const int other = ag.neis[j].idx;
                const Agent& nei = agents_[static_cast<size_t>(other)];
                float diff[3] = {ag.npos[0] - nei.npos[0], 0, ag.npos[2] - nei.npos[2]};
                float dist = diff[0] * diff[0] + diff[2] * diff[2];
                const float reach = ag.radius + nei.radius;
                if (dist > reach * reach) continue;
                dist = std::sqrt(dist);
                float pen = reach - dist;
                if (dist < 0.0001f) {
                    // Standing on one another: the two take opposite sides of their own heading.
                    if (i > other) {
                        diff[0] = -ag.dvel[2];
                        diff[2] = ag.dvel[0];
                    } else {
                        diff[0] = ag.dvel[2];
                        diff[2] = -ag.dvel[0];
                    }
                    pen = 0.01f;
                } else {
                    pen = (1.f / dist) * (pen * 0.5f) * kCollisionResolveFactor;
                }
                for (int k = 0; k < 3; ++k) ag.disp[k] = ag.disp[k] + diff[k] * pen;
                w += 1.f;
            }
            if (w > 0.0001f) {
                const float iw = 1.f / w;
                for (int k = 0; k < 3; ++k) ag.disp[k] *= iw;
            }
        }
        for (Agent& ag : agents_)
            if (ag.active)
                for (int k = 0; k < 3; ++k) ag.npos[k] += ag.disp[k];
    }
}

}  // namespace engine

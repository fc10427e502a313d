/*
 * Decides which surfaces share a mesh and merges what they were built from. Groups tests each pair
 * with `touches` and joins the hits in a union-find, so contact carries over: two surfaces that
 * are apart still share a group when a third touches both. JointInput then gathers one group's
 * sources and links into a single build input. Both read input, settings and bounds and leave the
 * meshes alone, so a deferred build stays deferred.
 */
#include "platform/navigation/NavMeshJoin.h"

#include <numeric>

#include "platform/navigation/NavMeshData.h"

namespace engine {
namespace {

bool touches(const NavMeshData& a, const NavMeshData& b) {
    // Data without sources has no ground to join, and its bounds say nothing about where it lies.
    if (a.input().sources.empty() || b.input().sources.empty()) return false;
    if (!a.settings().sameAgentMesh(b.settings())) return false;
    // A cell of slack: ground that meets at an edge has bounds that meet exactly.
    const float slack = a.settings().resolvedCellSize();
    // The settings check above makes both cell sizes equal, so the test is symmetric. With cells
    // of 0.25, a floor ending at x = 10 touches one starting at 10.2 but not one starting at 10.3.
    const Vec3 amin = a.boundsMin(), amax = a.boundsMax(), bmin = b.boundsMin(), bmax = b.boundsMax();
    return amin.x <= bmax.x + slack && bmin.x <= amax.x + slack && amin.y <= bmax.y + slack && bmin.y <= amax.y + slack &&
           amin.z <= bmax.z + slack && bmin.z <= amax.z + slack;
}

bool sameLink(const NavMeshBuildLink& a, const NavMeshBuildLink& b) {
    // When either link has a token, the tokens alone decide, so two components with equal ends
    // stay two links. Links without one are compared by value.
    if (a.link.token() || b.link.token()) return a.link.token() == b.link.token();
    return a.start == b.start && a.end == b.end && a.bidirectional == b.bidirectional && a.area == b.area;
}

}  // namespace

std::vector<std::vector<size_t>> NavMeshJoin::Groups(const std::vector<std::shared_ptr<NavMeshData>>& meshes) {
    const size_t n = meshes.size();
    std::vector<size_t> root(n);
    std::iota(root.begin(), root.end(), size_t{0});
    // Follows parents up to the root and shortens the chain on the way, which keeps later lookups
    // quick.
    auto find = [&](size_t i) {
        while (root[i] != i) i = root[i] = root[root[i]];
        return i;
    };
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (touches(*meshes[i], *meshes[j])) {
                // With contacts 0-2 and 1-2, root[2] becomes 0, then index 1 meets root 0 through
                // 2, giving one group {0, 1, 2}.
                const size_t ri = find(i), rj = find(j);
                // The smaller index stays the root, so groups keep the order of their first member.
                if (ri != rj) root[std::max(ri, rj)] = std::min(ri, rj);
            }
    std::vector<std::vector<size_t>> groups;
    // The value n marks a root without a group yet, as group indices stay below n.
    std::vector<size_t> groupOfRoot(n, n);
    for (size_t i = 0; i < n; ++i) {
        const size_t r = find(i);
        if (groupOfRoot[r] == n) {
            groupOfRoot[r] = groups.size();
            groups.emplace_back();
        }
        groups[groupOfRoot[r]].push_back(i);
    }
    return groups;
}

NavMeshBuildInput NavMeshJoin::JointInput(const std::vector<std::shared_ptr<NavMeshData>>& members) {
    NavMeshBuildInput joint;
    if (members.empty()) return joint;
    // Members of a group have equal agent settings, so the first one's serve for all.
    joint.settings = members.front()->input().settings;
    for (const auto& m : members) {
        const NavMeshBuildInput& in = m->input();
        joint.sources.insert(joint.sources.end(), in.sources.begin(), in.sources.end());
        // Surfaces that collect a whole scene see the same links: each is baked once.
        for (const NavMeshBuildLink& l : in.links) {
            bool seen = false;
            for (const NavMeshBuildLink& k : joint.links) seen = seen || sameLink(k, l);
            if (!seen) joint.links.push_back(l);
        }
    }
    return joint;
}

}  // namespace engine

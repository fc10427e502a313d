#pragma once
// Whether a crowd stays apart: over some frames, the pairs of agents on a mesh that stand closer than
// 90 % of the sum of their radii (grazing contacts left out), on average per frame, and the longest run
// of frames one pair stayed so.
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "platform/navigation/NavMeshAgent.h"

class CrowdOverlap {
public:
    static constexpr float kContact = 0.9f;

    // Call once per frame, after the step.
    void Sample(const std::vector<engine::NavMeshAgent*>& agents) {
        ++frames_;
        std::map<std::pair<size_t, size_t>, int> now;
        for (size_t i = 0; i < agents.size(); ++i) {
            const engine::NavMeshAgent* a = agents[i];
            if (!a || !a->isActiveAndEnabled() || !a->isOnNavMesh() || a->isOnOffMeshLink()) continue;
            for (size_t j = i + 1; j < agents.size(); ++j) {
                const engine::NavMeshAgent* b = agents[j];
                if (!b || !b->isActiveAndEnabled() || !b->isOnNavMesh() || b->isOnOffMeshLink()) continue;
                const engine::Vec3 pa = a->nextPosition(), pb = b->nextPosition();
                const float reach = kContact * (a->radius + b->radius);
                const float dx = pa.x - pb.x, dz = pa.z - pb.z;
                if (std::fabs(pa.y - pb.y) > 1.f || dx * dx + dz * dz >= reach * reach) continue;
                auto it = runs_.find({i, j});
                const int run = (it == runs_.end() ? 0 : it->second) + 1;
                now[{i, j}] = run;
                longest_ = std::max(longest_, run);
                ++pairFrames_;
            }
        }
        runs_ = std::move(now);
    }
    double pairsPerFrame() const { return frames_ ? static_cast<double>(pairFrames_) / frames_ : 0; }
    int longestRun() const { return longest_; }

private:
    std::map<std::pair<size_t, size_t>, int> runs_;
    long long pairFrames_ = 0;
    int frames_ = 0;
    int longest_ = 0;
};

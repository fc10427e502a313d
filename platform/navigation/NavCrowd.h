#pragma once
// The agents walking one mesh as a crowd: each frame it lists every agent's nearest neighbours, moves
// everyone at the velocity asked for (within its acceleration) and pushes apart the ones that overlap.
// Keeping them on the mesh is the caller's work (each agent's path corridor does it), and so is the
// steering: the caller asks each agent's velocity before the update, from the neighbours listed in the
// last one.
//
// The steps are Detour's crowd update for agents driven by velocity requests, without what those
// agents never use there (its own corridors, wall segments, path requests), and with a neighbour
// search that finds the nearest ones however packed the crowd is.
#include <algorithm>
#include <vector>

#include "platform/math/Vec.h"

namespace engine {

class NavCrowd {
public:
    static constexpr int kMaxNeighbours = 6;

    struct Neighbour {
        int idx = -1;      // the neighbour's index in the crowd
        float dist = 0;    // squared distance on the ground
    };
    struct Agent {
        bool active = false;
        float npos[3]{};
        float vel[3]{};
        float dvel[3]{};   // the velocity asked for in the last update
        float target[3]{}; // the velocity asked for since
        float disp[3]{};
        float radius = 0;
        float height = 0;
        float maxAcceleration = 0;
        float queryRange = 0;  // how far it lists neighbours
        bool steers = true;    // false: it will stand next frame, and lists only the ones it may touch
        bool shortList = false;  // listed so
        bool listed = false;     // in the last update, standing at listedPos, within listedRange
        float listedPos[3]{};
        float listedRange = 0;
        const void* userData = nullptr;
        int nneis = 0;
        Neighbour neis[kMaxNeighbours];
    };

    explicit NavCrowd(int capacity) : agents_(static_cast<size_t>(capacity)) {}

    int capacity() const { return static_cast<int>(agents_.size()); }
    // The lowest free index, or -1 when the crowd is full. The agent stands still with no neighbours.
    int add(const float* pos, float radius, float height, float maxAcceleration, float queryRange,
            const void* userData);
    void remove(int idx) { agents_[static_cast<size_t>(idx)].active = false; }
    const Agent& agent(int idx) const { return agents_[static_cast<size_t>(idx)]; }
    Agent& agent(int idx) { return agents_[static_cast<size_t>(idx)]; }
    // An active agent by index, or null.
    const Agent* find(int idx) const {
        return idx >= 0 && idx < capacity() && agents_[static_cast<size_t>(idx)].active
                   ? &agents_[static_cast<size_t>(idx)]
                   : nullptr;
    }
    void requestVelocity(int idx, Vec3 v) {
        Agent& a = agents_[static_cast<size_t>(idx)];
        a.target[0] = v.x;
        a.target[1] = v.y;
        a.target[2] = v.z;
    }

    // Lists the neighbours where everyone stands now, then moves and separates everyone.
    void update(float dt);
    // An agent listed as standing that steers after all: its list as the last update would have made it.
    void listFully(int idx);

private:
    struct Grid {
        float minX = 0, minZ = 0, inv = 1;
        int nx = 0, nz = 0;
        bool valid = false;
        int cellOf(float v, float lo, int n) const { return std::clamp(static_cast<int>((v - lo) * inv), 0, n - 1); }
    };

    void listNeighbours();
    // The agent's nearest neighbours within `range` of where it was listed, among those listed with it.
    int search(int self, float range);

    Grid grid_;

    std::vector<Agent> agents_;
    // The neighbour search's grid, made afresh each update: where the agents stand, sorted by cell.
    struct Placed {
        float x, y, z, height;
        int idx;
    };
    std::vector<int> cellStart_;
    std::vector<Placed> cellAgents_;
    std::vector<int> agentCell_;
    std::vector<int> cellFill_;
};

}  // namespace engine

/*
 * Turns the game clock into traffic settings and draws, without any state of its own: the caller
 * passes in the current wait and share.
 */
#include "minigames/moto/MotoTraffic.h"

namespace MotoTraffic {

Phase PhaseFor(int clock, float currentWait, float currentShare) {
    struct Row { int upTo; float wait, share, pointMin, pointMax; };
    static constexpr Row rows[] = {
        {29, 0.8f, 0.6f, 0.5f, 0.7f},     {49, 0.7f, 0.65f, 0.6f, 0.7f},   {69, 0.6f, 0.67f, 0.6f, 0.8f},
        {99, 0.55f, 0.69f, 0.65f, 0.85f}, {119, 0.53f, 0.71f, 0.7f, 0.85f}, {999999, 0.53f, 0.74f, 0.7f, 0.89f},
    };
    Phase p;
    if (clock <= 9) {
        p.wait = currentWait;
        p.share = currentShare;
        return p;
    }
    // The first row that still holds the clock wins: 30 is past 29, so it gives phase 3.
    for (int i = 0; i < 6; ++i)
        if (clock <= rows[i].upTo) {
            p = {i + 2, rows[i].wait, rows[i].share, rows[i].pointMin, rows[i].pointMax, true};
            return p;
        }
    p.number = 0;
    p.wait = currentWait;
    p.share = currentShare;
    return p;
}

// Up to phase 5 a share of 0.6 redraws about 40% of cars; from phase 6, 0.71 redraws about 71%.
bool RedrawsEndLane(int phase, float u, float share) { return phase >= 6 ? u < share : u > share; }

float SpeedSpread(float wait, float carSpeedBase, float baseTimeToFinish) {
    if (baseTimeToFinish <= 0) return 0;
    return wait * carSpeedBase / baseTimeToFinish * 0.5f - 1.f;
}

}  // namespace MotoTraffic

#pragma once
// The traffic rules of the moto ride, apart from the scene so they can be checked on their own:
// the phase of the one-second game clock, whether a car's end lane is drawn again, and the spread
// of car speeds around the base speed.
namespace MotoTraffic {

struct Phase {
    int number = 1;       // 1..7; 0 above the last phase (no more cars)
    float wait = 1;       // seconds between cars
    float share = 0.5f;   // the lane share the end-lane draw is compared with
    float pointMin = 0.5f, pointMax = 0.5f;  // where along its road a car changes lane (drawn)
    bool writes = false;  // phases 2..7 overwrite the manager's wait, share and point
};

// Phase 1 keeps the wait and share it is given (the first run's defaults, or what a later phase left);
// its lane-change point is always 0.5.
Phase PhaseFor(int gameClock, float currentWait, float currentShare);
// Phases 1..5 draw again when u is above the share, phases 6 and 7 when it is below.
bool RedrawsEndLane(int phase, float u, float share);
// d of the uniform draw in -d..d; negative once the wait is short (the bounds then come reversed).
float SpeedSpread(float wait, float carSpeedBase, float baseTimeToFinish);

}  // namespace MotoTraffic

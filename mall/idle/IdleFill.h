#pragma once
// How an idle box's cash moves, as plain rules: filling in play and while closed, and emptying when the
// player collects. A clock set back drains a box (below zero, too), and a box that holds nothing pays nothing
// but is emptied all the same.
#include <cstdint>

#include "platform/vendors/Haptics.h"

namespace idle_fill {

constexpr float kPlayFillSeconds = 120.f;  // empty to full in play, whatever the rate

// (int)(factor × cap) in single precision (1.15 × 300 is 345), at least 0, saturated; a factor that is not
// finite counts as 1.
int Cap(float factor, int cap);
// One frame in play: up by dt × cap / 120, never above the cap.
float InPlay(float accumulated, float dt, int cap);
// The fill while closed: rate × elapsed seconds, never above the cap. Elapsed time below zero (a clock
// set back) lowers the cash, with no floor; a rate below zero or elapsed time that is not a number adds nothing.
float Offline(float accumulated, double elapsedSeconds, float rate, int cap);
// A stored amount as the box takes it: one that is not finite reads as 0.
float Stored(float value);
// What the box shows and pays: ceil(accumulated), saturated to the int range.
int Amount(float accumulated);
// Empties the box: takes ceil(accumulated) out (a small negative remainder stays to be made up by the
// next filling) and answers it when it is above 0, else 0. A box drained below zero is thus left near 0.
int Collect(float& accumulated);
// The impulse a collected amount gives: below 150 light, 150 to 249 none, 250 to 499 medium, 500 up
// success. False for none.
bool HapticFor(int amount, engine::HapticImpulse& impulse);

}  // namespace idle_fill

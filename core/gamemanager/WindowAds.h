#pragma once
// The interstitial switches of a screen that covers the mall (a window, a popup, the store, a
// mini-game): off while it is open, back on after the remote "InterstitialToggleDelay" once it has
// gone. Tests watch the calls through `observer`.
#include <functional>

class WindowAds {
public:
    // Stops the periodic trigger (restarting its timer with `resetTimer`) and switches interstitials
    // off at once.
    static void Suspend(bool resetTimer = false);
    // Restarts the periodic trigger (its timer kept unless `resetTimer`) and switches interstitials on
    // after the remote delay.
    static void Resume(float defaultDelay = 10.f, bool resetTimer = false);

    // (on, delay) of every switch, before it reaches the game manager.
    static inline std::function<void(bool on, float delay)> observer;
};

#pragma once
// The interstitial switches of a window that covers the mall: off while it is open, back on after the
// remote "InterstitialToggleDelay" once it has gone. Tests watch the calls through `observer`.
#include <functional>

namespace ui {

class WindowAds {
public:
    // Stops the periodic trigger and switches interstitials off at once.
    static void Suspend();
    // Restarts the periodic trigger (timer kept) and switches interstitials on after the remote delay.
    static void Resume(float defaultDelay = 10.f);

    // (on, delay) of every switch, before it reaches the game manager.
    static inline std::function<void(bool on, float delay)> observer;
};

}  // namespace ui

#pragma once
// What the ad network stand-in shows on the desktop: a full-screen "ad" with a countdown, a close
// button (early close before the countdown ends), a button that fails the display, the banner strip,
// and the app store's review dialog when the review stand-in shows it.
#include <memory>

struct ImDrawList;
struct ImFont;

namespace engine {
class AdScreen;
class World;
}

class AdOverlay {
public:
    explicit AdOverlay(engine::World& world);
    // Draws over the game; `x,y,w,h` is the game's viewport in window pixels.
    void Draw(ImDrawList* list, ImFont* font, float x, float y, float w, float h);
    // A click at window pixels; true when the overlay took it.
    bool Click(float px, float py);
    bool showing() const { return static_cast<bool>(screen_); }

private:
    engine::World& world_;
    std::shared_ptr<engine::AdScreen> screen_;
    double shownAt_ = 0;
    double reviewUntil_ = -1;  // the store's review dialog, shown for a moment
    float closeBox_[4] = {}, failBox_[4] = {};
};

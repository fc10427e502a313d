#pragma once
// The windows open over the mall, in the order they opened, for the headless summary ("ui.popups") and
// the tests. A window that has been destroyed drops out by itself.
#include <string>
#include <vector>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace ui {

class OpenWindows {
public:
    static void Opened(engine::GameObject& window);
    static void Closed(const engine::GameObject& window);
    // The names of the live windows, opening order.
    static std::vector<std::string> Names();
    static void Clear();

    // Publishes "ui.popups", "quests.rows" and "floors.rows" in the world's summary.
    static void PublishSummary(engine::World& world);
};

}  // namespace ui

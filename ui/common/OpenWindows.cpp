/*
 * Keeps one process-wide list of references to open windows, shared by the static methods. The
 * references do not own the windows; entries whose window has died are swept out whenever a window
 * is reported or the names are read.
 */
#include "ui/common/OpenWindows.h"

#include <algorithm>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Object.h"

namespace ui {

namespace {
std::vector<engine::Ref<engine::GameObject>>& windows() {
    static std::vector<engine::Ref<engine::GameObject>> list;
    return list;
}
void prune() {
    std::erase_if(windows(), [](const engine::Ref<engine::GameObject>& w) { return !w; });
}
}  // namespace

void OpenWindows::Opened(engine::GameObject& window) {
    prune();
    // A window reported twice keeps its first place in the order.
    for (auto& w : windows())
        if (w.get() == &window) return;
    windows().emplace_back(&window);
}

void OpenWindows::Closed(const engine::GameObject& window) {
    std::erase_if(windows(), [&](const engine::Ref<engine::GameObject>& w) { return !w || w.get() == &window; });
}

std::vector<std::string> OpenWindows::Names() {
    // Must come before the loop, which dereferences every entry without a test.
    prune();
    std::vector<std::string> names;
    for (auto& w : windows()) names.push_back(w->name());
    return names;
}

void OpenWindows::Clear() { windows().clear(); }

}  // namespace ui

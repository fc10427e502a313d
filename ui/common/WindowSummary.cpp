// The windows' values in the headless run's summary.
#include <string>

#include "platform/runtime/Format.h"
#include "platform/runtime/World.h"
#include "ui/common/OpenWindows.h"
#include "ui/floors/FloorItemUI.h"
#include "ui/floors/FloorsControllerUI.h"
#include "ui/quests/QuestsCanvas.h"

namespace ui {

namespace {
// Commas go only between parts, so "a" and "b" give "a,b" and an empty list gives an empty text.
// Empty parts at the front leave no comma, because the test looks at the output so far.
std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) {
        if (!out.empty()) out += ',';
        out += p;
    }
    return out;
}
}  // namespace

// Registers callbacks rather than values. Each looks up its window when it is called and captures
// nothing, so a closed window yields 0 or an empty text instead of a stale pointer.
void OpenWindows::PublishSummary(engine::World& world) {
    world.SetSummaryValue("ui.popups", [] { return Join(OpenWindows::Names()); });
    world.SetSummaryValue("quests.rows", [] {
        QuestsCanvas* window = QuestsCanvas::Current();
        return engine::Format::ToText(window ? static_cast<int>(window->Rows().size()) : 0);
    });
    // The open floors window's rows as their states, in floor order.
    world.SetSummaryValue("floors.rows", [] {
        // Reports the state stored in each row when it was last set, without asking the floor list
        // again.
        std::vector<std::string> states;
        if (FloorsControllerUI* window = FloorsControllerUI::Instance())
            for (FloorItemUI* row : window->Rows()) states.push_back(FloorStateName(row->floorState));
        return Join(states);
    });
}

}  // namespace ui

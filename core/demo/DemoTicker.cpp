/*
 * Counts launches in the preferences and ticks in memory, and offers both numbers to the world's
 * run summary. Start does the counting and registering once, then starts the routine that keeps
 * ticking.
 */
#include "core/demo/DemoTicker.h"

#include <string>

#include "platform/runtime/Log.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {
const bool registered = RegisterComponent<DemoTicker, Component>("DemoTicker", [](auto& t) { t.field("interval", &DemoTicker::interval); });
}

void DemoTicker::Start() {
    runs = PlayerPrefs::GetInt("demo_runs") + 1;
    PlayerPrefs::SetInt("demo_runs", runs);
    PlayerPrefs::Save();
    Log::Info("[DEMO] run " + std::to_string(runs));
    // The summary functions are stored in the world and may be called after this component is
    // gone, so they test a Ref instead of using a bare pointer.
    Ref<DemoTicker> self(this);
    world().SetSummaryValue("demo.runs", [self] { return self ? std::to_string(self->runs) : ""; });
    world().SetSummaryValue("demo.ticks", [self] { return self ? std::to_string(self->ticks) : ""; });
    StartRoutine(Tick());
}

// Waits before it counts, so the first tick comes one interval after Start. The interval is read
// anew on every pass.
Routine DemoTicker::Tick() {
    while (true) {
        co_await WaitForSeconds(interval);
        ++ticks;
    }
}

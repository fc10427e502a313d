// gorvenna: the desktop build.
#include <CLI/CLI.hpp>

#include "DesktopApp.h"

int main(int argc, char** argv) {
    CLI::App app{"Gorvenna"};
    DesktopOptions o;
    int seed = 0;
    app.add_option("--data-dir", o.launch.dataDir, "where the preferences, log and analytics files go");
    app.add_option("--assets", o.launch.assetsDir, "assets folder");
    auto* seedOpt = app.add_option("--seed", seed, "random seed");
    app.add_option("--now", o.launch.now, "start the wall clock at this ISO-8601 time");
    app.add_option("--width", o.width, "window width")->check(CLI::Range(200, 8000));
    app.add_option("--height", o.height, "window height")->check(CLI::Range(200, 8000));
    app.add_option("--screenshot", o.screenshot, "render some frames, write this PNG and exit");
    app.add_option("--frames", o.frames, "frames to render before the screenshot")->check(CLI::Range(1, 100000));
    std::string openedFrom;
    auto* openedOpt = app.add_option("--opened-from-notification", openedFrom, "start as if opened from a notification with this data");
    CLI11_PARSE(app, argc, argv);
    if (*openedOpt) o.launch.openedFromNotification = openedFrom;
    if (*seedOpt) o.launch.seed = seed;
    // A screenshot run steps at a fixed rate so it shows the same picture every time.
    if (!o.screenshot.empty()) o.launch.simulatedClock = true;
    return RunDesktop(o);
}

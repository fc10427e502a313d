// gorvenna: the desktop build.
#include <cstdio>

#include <CLI/CLI.hpp>

#include "DesktopApp.h"

int main(int argc, char** argv) {
    CLI::App app{"Gorvenna"};
    DesktopOptions o;
    AddCommonOptions(app, o.common);
    app.add_option("--width", o.width, "window width")->check(CLI::Range(200, 8000));
    app.add_option("--height", o.height, "window height")->check(CLI::Range(200, 8000));
    app.add_option("--script", o.script, "timed input script (as gorvenna-headless takes), plus `T screenshot FILE`")->check(CLI::ExistingFile);
    app.add_option("--screenshot", o.screenshot, "write the last frame to this PNG and exit (after 60 frames unless --frames)");
    app.add_option("--frames", o.frames, "frames to run before exiting")->check(CLI::Range(1, 1000000));
    app.add_flag("--frame-times", o.frameTimes, "print frame-time figures (median, mean, p95 and the frame's parts) at exit");
    CLI11_PARSE(app, argc, argv);
    if (!o.screenshot.empty() && o.frames == 0) o.frames = 60;
    if (o.fixedStep()) {
        o.common.launch.simulatedClock = true;
        if (!o.common.launch.seed) o.common.launch.seed = 0;  // as the headless build: the same run every time
    }
    return RunDesktop(o);
}

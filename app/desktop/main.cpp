// gorvenna: the desktop build.
#include <CLI/CLI.hpp>

#include "DesktopApp.h"

int main(int argc, char** argv) {
    CLI::App app{"Gorvenna"};
    DesktopOptions o;
    AddCommonOptions(app, o.common);
    app.add_option("--width", o.width, "window width")->check(CLI::Range(200, 8000));
    app.add_option("--height", o.height, "window height")->check(CLI::Range(200, 8000));
    app.add_option("--screenshot", o.screenshot, "render some frames, write this PNG and exit");
    app.add_option("--frames", o.frames, "frames to render before the screenshot")->check(CLI::Range(1, 100000));
    CLI11_PARSE(app, argc, argv);
    // A screenshot run steps at a fixed rate so it shows the same picture every time.
    if (!o.screenshot.empty()) o.common.launch.simulatedClock = true;
    return RunDesktop(o);
}

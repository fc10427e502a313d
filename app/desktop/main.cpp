// gorvenna: the desktop build.
#include <cstdio>

#include <CLI/CLI.hpp>

#include "DesktopCommandLine.h"

int main(int argc, char** argv) {
    CLI::App app{"Gorvenna"};
    DesktopOptions o;
    AddDesktopOptions(app, o);
    CLI11_PARSE(app, argc, argv);
    if (!o.screenshot.empty() && o.frames == 0) o.frames = 60;
    if (o.fixedStep()) {
        o.common.launch.simulatedClock = true;
        if (!o.common.launch.seed) o.common.launch.seed = 0;  // as the headless build: the same run every time
    }
    return RunDesktop(o);
}

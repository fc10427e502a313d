/*
 * Adds the window's own flags to the shared ones and puts range and file checks on them, so bad
 * values are refused during the parse. Combinations of flags are settled later by main.
 */
#include "DesktopCommandLine.h"

#include <CLI/CLI.hpp>

void AddDesktopOptions(CLI::App& app, DesktopOptions& o) {
    AddCommonOptions(app, o.common);
    app.add_option("--width", o.width, "window width")->check(CLI::Range(200, 8000));
    app.add_option("--height", o.height, "window height")->check(CLI::Range(200, 8000));
    app.add_option("--script", o.script, "timed input script (as gorvenna-headless takes), plus `T screenshot FILE`")->check(CLI::ExistingFile);
    app.add_option("--screenshot", o.screenshot, "write the last frame to this PNG and exit (after 60 frames unless --frames)");
    // Zero is refused here, so a count of 0 after the parse means the flag was not given.
    app.add_option("--frames", o.frames, "frames to run before exiting")->check(CLI::Range(1, 1000000));
    app.add_flag("--frame-times", o.frameTimes, "print frame-time figures (median, mean, p95 and the frame's parts) at exit");
}

#pragma once
// The desktop build: an SDL2 window with an OpenGL 3.3 context showing the live world and its interface.
#include <string>

#include "../common/CommonOptions.h"

struct DesktopOptions {
    CommonOptions common;
    int width = 720, height = 1280;
    std::string script;      // timed input script, as the headless build takes, with `screenshot FILE`
    std::string screenshot;  // write a PNG of the last frame
    int frames = 0;          // frames to run before exiting; 0 runs until the window closes or the script quits
    bool frameTimes = false; // print frame-time figures at exit
    // Scripted, counted or screenshot runs step at a fixed 60 Hz, so they show the same pictures every time.
    bool fixedStep() const { return !script.empty() || !screenshot.empty() || frames > 0; }
};

// The live game's remote values, in the assets folder.
inline constexpr const char* LiveRemoteConfigFileName = "remote-config-live.json";

// Returns the process exit code.
int RunDesktop(const DesktopOptions& options);

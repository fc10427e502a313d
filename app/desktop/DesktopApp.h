#pragma once
// The desktop build: an SDL2 window with an OpenGL 3.3 context showing the live world and its interface.
#include <string>

#include "../common/CommonOptions.h"

struct DesktopOptions {
    CommonOptions common;
    int width = 720, height = 1280;
    std::string screenshot;  // write a PNG of the last frame and exit
    int frames = 60;         // frames to render before the screenshot
};

// Returns the process exit code.
int RunDesktop(const DesktopOptions& options);

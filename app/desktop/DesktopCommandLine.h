#pragma once
// The desktop executable's command line, apart from main so that its checks can be tried without a window.
#include "DesktopApp.h"

namespace CLI {
class App;
}

void AddDesktopOptions(CLI::App& app, DesktopOptions& options);

#pragma once
// The command-line options both executables share, and the set-up they imply.
#include <optional>
#include <string>

#include "platform/runtime/Launcher.h"
#include "platform/vendors/VendorSettings.h"

namespace CLI {
class App;
}

struct CommonOptions {
    engine::LaunchOptions launch;
    engine::VendorSettings vendors;
};

void AddCommonOptions(CLI::App& app, CommonOptions& options);
// Prepares the process (data directory, log, preferences, clock, stand-ins). Returns a problem, if any.
std::optional<std::string> PrepareProcess(CommonOptions& options);

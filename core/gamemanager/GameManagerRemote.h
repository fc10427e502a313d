#pragma once
// The remote configuration as the game manager's files read it.
#include "services/core/PelkCore.h"

namespace gamemanager {
inline pelk::IRemoteConfigManager& remote() { return *pelk::PelkCore::RemoteConfigManager(); }
}  // namespace gamemanager

#pragma once
// The player's message when the game cannot save progress: shown once a session, so a player whose
// save is read-only, on a full disk or held by another program learns that this session's earnings
// will not be kept (the log has each failure).
#include <string>

#include "platform/runtime/PreferencesStore.h"

namespace gamemanager {

std::string SaveFailureMessage(const engine::SaveFailure& failure);

}  // namespace gamemanager

#include "progression/quests/QuestsController.h"

#include "platform/runtime/Serialize.h"

namespace {
const bool registered = engine::RegisterComponent<QuestsController, engine::Component>("QuestsController");
}

// TODO: show the badge on the quests button once the interface canvas is available.
void QuestsController::SetCallOut(int value) { currentClaimableCount = value; }

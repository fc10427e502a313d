/*
 * Tests the static switch before the keyboard on every update, so with the switch off no key is
 * read and nothing is requested.
 */
#include "store/debug/AdDebugKeys.h"

#include "platform/input/Input.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"
#include "services/core/PelkCore.h"

using namespace engine;

namespace {
const bool adDebugKeysRegistered = RegisterComponent<AdDebugKeys, Component>("AdDebugKeys");
}

void AdDebugKeys::Update() {
    if (!enabled || !Input::GetKeyDown(KeyCode::I)) return;
    Log::Info("[ADS] Debug interstitial requested");
    pelk::PelkCore::AdManager()->ShowInterstitial("Debug", nullptr);
}

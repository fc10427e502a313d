/*
 * Starts the game-analytics SDK and finalizes the module in the same call, without waiting for an
 * answer from the SDK.
 */
#include "services/analytics/GAInitializer.h"

#include "platform/runtime/Serialize.h"
#include "platform/vendors/GameAnalyticsSdk.h"

namespace pelk {

void GAInitializer::InitStep() {
    engine::GameAnalyticsSdk::Get().Initialize();
    FinalizeInit();
}

namespace {
const bool gAInitializerRegistered = engine::RegisterComponent<GAInitializer, BaseInitializer>("GAInitializer");
}  // namespace

}  // namespace pelk

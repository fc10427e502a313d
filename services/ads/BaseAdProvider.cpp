/*
 * Registers the abstract provider type as a component under its own name.
 */
#include "services/ads/BaseAdProvider.h"

#include "platform/runtime/Serialize.h"

namespace pelk {
namespace {
const bool baseAdProviderRegistered = engine::RegisterComponent<BaseAdProvider, engine::Component>("BaseAdProvider");
}  // namespace
}  // namespace pelk

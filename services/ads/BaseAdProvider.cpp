#include "services/ads/BaseAdProvider.h"

#include "platform/runtime/Serialize.h"

namespace pelk {
namespace {
const bool registered = engine::RegisterComponent<BaseAdProvider, engine::Component>("BaseAdProvider");
}  // namespace
}  // namespace pelk

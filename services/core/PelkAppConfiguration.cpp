/*
 * Ties each authored field name of the configuration asset to the member behind it, once, during
 * static initialization. The strings are the asset's field names, so renaming a member must leave
 * them unchanged.
 */
#include "services/core/PelkAppConfiguration.h"

#include "platform/runtime/Serialize.h"

namespace pelk {
namespace {
const bool pelkAppConfigurationRegistered = engine::RegisterAsset<PelkAppConfiguration>("PelkAppConfiguration", [](auto& t) {
    t.field("_iosPrePermissionText", &PelkAppConfiguration::_iosPrePermissionText);
    t.field("_androidPrePermissionText", &PelkAppConfiguration::_androidPrePermissionText);
    t.field("_aTTPromptText", &PelkAppConfiguration::_aTTPromptText);
    t.field("_showPrePermissionPopup", &PelkAppConfiguration::_showPrePermissionPopup);
});
}  // namespace
}  // namespace pelk

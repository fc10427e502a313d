/*
 * Registers the ad configuration as a loadable asset, tying each authored field to a text name,
 * and turns the stored SDK key into the real one when it is asked for.
 */
#include "services/ads/AdConfig.h"

#include "platform/runtime/Serialize.h"
#include "platform/vendors/Secrets.h"

namespace pelk {

// The stored text is resolved again on each call and the result is not kept in the asset. A key
// that cannot be resolved comes back as an empty string, so callers have to test for empty.
std::string AdConfig::AppLovinSdkKey() const { return engine::Secrets::Resolve(_appLovinSdkKey).value_or(""); }

namespace {
// Runs during static initialization. Each string is the name a field is registered under, separate
// from the C++ member, so renaming a member must leave its string as it is.
const bool adConfigRegistered = engine::RegisterAsset<AdConfig>("AdConfig", [](auto& t) {
    t.field("_ironSourceAppKeyIOS", &AdConfig::_ironSourceAppKeyIOS);
    t.field("_ironSourceAdQualityAppKeyIOS", &AdConfig::_ironSourceAdQualityAppKeyIOS);
    t.field("_ironSourceAppKeyAndroid", &AdConfig::_ironSourceAppKeyAndroid);
    t.field("_ironSourceAdQualityAppKeyAndroid", &AdConfig::_ironSourceAdQualityAppKeyAndroid);
    t.field("_appLovinSdkKey", &AdConfig::_appLovinSdkKey);
    t.field("_appLovinIntAdUnitAndroid", &AdConfig::_appLovinIntAdUnitAndroid);
    t.field("_appLovinRewardedAdUnitAndroid", &AdConfig::_appLovinRewardedAdUnitAndroid);
    t.field("_appLovinBannerAdUnitAndroid", &AdConfig::_appLovinBannerAdUnitAndroid);
    t.field("_appLovinIntAdUnitIOS", &AdConfig::_appLovinIntAdUnitIOS);
    t.field("_appLovinRewardedAdUnitIOS", &AdConfig::_appLovinRewardedAdUnitIOS);
    t.field("_appLovinBannerAdUnitIOS", &AdConfig::_appLovinBannerAdUnitIOS);
    t.field("_gADApplicationIdentifierIOS", &AdConfig::_gADApplicationIdentifierIOS);
    t.field("_gADApplicationIdentifierAndroid", &AdConfig::_gADApplicationIdentifierAndroid);
});
}  // namespace

}  // namespace pelk

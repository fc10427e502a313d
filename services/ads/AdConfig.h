#pragma once
// The ad configuration asset, "PelkConfigs/AdConfiguration": the mediation SDK's key and the ad units.
// The SDK key is a secret of the build: the committed asset holds a placeholder, and AppLovinSdkKey
// answers the secret from the environment or the settings file (see platform/vendors/Secrets.h).
#include <string>

#include "platform/runtime/Asset.h"

namespace pelk {

class AdConfig : public engine::Asset {
public:
    static constexpr const char* ResourcePath = "PelkConfigs/AdConfiguration";

    const std::string& IronSourceAppKeyIOS() const { return _ironSourceAppKeyIOS; }
    const std::string& IronSourceAdQualityAppKeyIOS() const { return _ironSourceAdQualityAppKeyIOS; }
    const std::string& IronSourceAppKeyAndroid() const { return _ironSourceAppKeyAndroid; }
    const std::string& IronSourceAdQualityAppKeyAndroid() const { return _ironSourceAdQualityAppKeyAndroid; }
    // The resolved key; empty when the placeholder's secret is not set.
    std::string AppLovinSdkKey() const;
    const std::string& AppLovinIntAdUnitAndroid() const { return _appLovinIntAdUnitAndroid; }
    const std::string& AppLovinRewardedAdUnitAndroid() const { return _appLovinRewardedAdUnitAndroid; }
    const std::string& AppLovinBannerAdUnitAndroid() const { return _appLovinBannerAdUnitAndroid; }
    const std::string& AppLovinIntAdUnitIOS() const { return _appLovinIntAdUnitIOS; }
    const std::string& AppLovinRewardedAdUnitIOS() const { return _appLovinRewardedAdUnitIOS; }
    const std::string& AppLovinBannerAdUnitIOS() const { return _appLovinBannerAdUnitIOS; }
    const std::string& GADApplicationIdentifierIOS() const { return _gADApplicationIdentifierIOS; }
    const std::string& GADApplicationIdentifierAndroid() const { return _gADApplicationIdentifierAndroid; }

    // Authored fields, in declaration order (public for the type registry and tests).
    std::string _ironSourceAppKeyIOS;
    std::string _ironSourceAdQualityAppKeyIOS;
    std::string _ironSourceAppKeyAndroid;
    std::string _ironSourceAdQualityAppKeyAndroid;
    std::string _appLovinSdkKey;
    std::string _appLovinIntAdUnitAndroid;
    std::string _appLovinRewardedAdUnitAndroid;
    std::string _appLovinBannerAdUnitAndroid;
    std::string _appLovinIntAdUnitIOS;
    std::string _appLovinRewardedAdUnitIOS;
    std::string _appLovinBannerAdUnitIOS;
    std::string _gADApplicationIdentifierIOS;
    std::string _gADApplicationIdentifierAndroid;
};

}  // namespace pelk

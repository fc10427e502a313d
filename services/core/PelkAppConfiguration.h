#pragma once
// The application configuration asset, "PelkConfigs/AppConfiguration".
#include <string>

#include "platform/runtime/Asset.h"

namespace pelk {

class PelkAppConfiguration : public engine::Asset {
public:
    static constexpr const char* ResourcePath = "PelkConfigs/AppConfiguration";

    const std::string& IosPrePermissionText() const { return _iosPrePermissionText; }
    const std::string& AndroidPrePermissionText() const { return _androidPrePermissionText; }
    const std::string& ATTPromptText() const { return _aTTPromptText; }
    bool ShowPrePermissionPopup() const { return _showPrePermissionPopup; }

    // Authored fields (public for the type registry and tests).
    std::string _iosPrePermissionText;
    std::string _androidPrePermissionText;
    std::string _aTTPromptText;
    bool _showPrePermissionPopup = false;
};

}  // namespace pelk

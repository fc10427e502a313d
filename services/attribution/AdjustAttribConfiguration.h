#pragma once
// The attribution configuration asset, "PelkConfigs/AdjustAttribConfiguration": the app token, the
// table of event ids to tokens, the SDK's environment and log level, and the signing secret. The
// secret is a secret of the build: the committed asset holds zeros, and the getters then answer the
// five parts of the secret "AttributionAppSecret" from the environment or the settings file.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/Asset.h"
#include "platform/vendors/AttributionSdk.h"

namespace pelk {

struct AdjustEventEntry {
    std::string EventId;
    std::string AdjustEventToken;
};

class AdjustAttribConfiguration : public engine::Asset {
public:
    static constexpr const char* ResourcePath = "PelkConfigs/AdjustAttribConfiguration";

    const std::string& AppToken() const { return _appToken; }
    const std::vector<AdjustEventEntry>& AdjustEvents() const { return _adjustEvents; }
    int64_t SecretId() const { return Secret().secretId; }
    int64_t Info1() const { return Secret().info1; }
    int64_t Info2() const { return Secret().info2; }
    int64_t Info3() const { return Secret().info3; }
    int64_t Info4() const { return Secret().info4; }
    engine::AttributionEnvironment Environment() const { return _environment; }
    engine::AttributionLogLevel LogLevel() const { return _logLevel; }
    bool BypassAppSecret() const { return _bypassAppSecret; }

    // The signing secret in use: the authored parts when any is set, else the secret from outside the
    // repository; absent when neither gives one.
    std::optional<engine::AttributionAppSecret> AppSecret() const;

    // Authored fields (public for the type registry and tests).
    std::string _appToken;
    std::vector<AdjustEventEntry> _adjustEvents;
    int64_t _secretId = 0;
    int64_t _info1 = 0;
    int64_t _info2 = 0;
    int64_t _info3 = 0;
    int64_t _info4 = 0;
    engine::AttributionEnvironment _environment = engine::AttributionEnvironment::Sandbox;
    engine::AttributionLogLevel _logLevel = engine::AttributionLogLevel::Info;
    bool _bypassAppSecret = false;

private:
    engine::AttributionAppSecret Secret() const { return AppSecret().value_or(engine::AttributionAppSecret{}); }
};

// "id,info1,info2,info3,info4" as five decimal integers; absent when the text is not that.
std::optional<engine::AttributionAppSecret> ParseAttributionAppSecret(const std::string& text);

}  // namespace pelk

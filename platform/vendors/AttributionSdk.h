#pragma once
// Stand-in for the attribution SDK: a configuration (app token, environment, signing secret, log level,
// three callbacks), start, events by token, ad revenue and measurement consent. The SDK reports itself
// enabled a settable number of frames after its start (or never); a session callback and an attribution
// follow. Every call is recorded; nothing is sent anywhere, and the signing secret is never logged.
// One per world (`AttributionSdk::Get()`).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/WorldSystem.h"
#include "platform/vendors/VendorSupport.h"

namespace engine {

enum class AttributionEnvironment { Sandbox, Production };
enum class AttributionLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };
const char* AttributionEnvironmentName(AttributionEnvironment env);  // "Sandbox", "Production"
const char* AttributionLogLevelName(AttributionLogLevel level);      // "Verbose" ... "Suppress"

struct AttributionData {
    std::string trackerName;
    std::string network;
    std::string adgroup;
    std::string adid;
    std::string campaign;
    std::string creative;
};
struct AttributionSessionSuccess {
    std::string message;
    std::string timestamp;
    std::string adid;
};
struct AttributionSessionFailure {
    std::string message;
    std::string timestamp;
    std::string adid;
    bool willRetry = false;
};

// The application's signing secret: an id and four parts.
struct AttributionAppSecret {
    int64_t secretId = 0, info1 = 0, info2 = 0, info3 = 0, info4 = 0;
    bool operator==(const AttributionAppSecret&) const = default;
};

struct AttributionConfig {
    AttributionConfig() = default;
    AttributionConfig(std::string appToken, AttributionEnvironment environment, bool allowSuppressLogLevel)
        : appToken(std::move(appToken)), environment(environment), allowSuppressLogLevel(allowSuppressLogLevel) {}

    void setAppSecret(int64_t secretId, int64_t info1, int64_t info2, int64_t info3, int64_t info4) {
        appSecret = AttributionAppSecret{secretId, info1, info2, info3, info4};
    }
    void setLogLevel(AttributionLogLevel level) { logLevel = level; }
    // The SDK delivers its callbacks to its scene object, named here.
    void setAttributionChangedDelegate(std::function<void(const AttributionData&)> fn, std::string sceneName = "Adjust") {
        attributionChanged = std::move(fn);
        sdkObjectName = std::move(sceneName);
    }
    void setSessionSuccessDelegate(std::function<void(const AttributionSessionSuccess&)> fn, std::string sceneName = "Adjust") {
        sessionSuccess = std::move(fn);
        sdkObjectName = std::move(sceneName);
    }
    void setSessionFailureDelegate(std::function<void(const AttributionSessionFailure&)> fn, std::string sceneName = "Adjust") {
        sessionFailure = std::move(fn);
        sdkObjectName = std::move(sceneName);
    }

    std::string appToken;
    AttributionEnvironment environment = AttributionEnvironment::Sandbox;
    bool allowSuppressLogLevel = false;
    std::optional<AttributionAppSecret> appSecret;
    AttributionLogLevel logLevel = AttributionLogLevel::Info;
    std::function<void(const AttributionData&)> attributionChanged;
    std::function<void(const AttributionSessionSuccess&)> sessionSuccess;
    std::function<void(const AttributionSessionFailure&)> sessionFailure;
    std::string sdkObjectName = "Adjust";
};

struct AttributionAdRevenue {
    explicit AttributionAdRevenue(std::string source = "") : source(std::move(source)) {}
    void setRevenue(double amount, std::string currencyCode) {
        revenue = amount;
        currency = std::move(currencyCode);
    }
    std::string source;
    std::optional<double> revenue;
    std::string currency;
    std::string adRevenueNetwork;
    std::string adRevenueUnit;
    std::string adRevenuePlacement;
};

// The component of the SDK's own scene object: it keeps the object across scene loads.
class AttributionSdkObject : public Component {
public:
    void Awake() override;
};

class AttributionSdk : public WorldSystem {
public:
    struct Settings {
        int enabledAfterFrames = 1;  // frames from Start until IsEnabled
        bool neverEnabled = false;
        bool sessionSucceeds = true;  // which session callback follows the start
        AttributionData attribution{"Organic", "Organic", "", "", "", ""};
    };

    static Settings& DefaultSettings();
    // Applies "enabled-frames=N,never-enabled,session=success|failure" to the defaults (and the
    // current world's SDK).
    static std::string Configure(std::string_view options);
    static AttributionSdk& Get();

    explicit AttributionSdk(World& world);
    Settings& settings() { return settings_; }

    // ---- the calls the game makes ------------------------------------------------------------
    void Start(AttributionConfig config);
    bool IsEnabled() const { return enabled_; }
    void TrackMeasurementConsent(bool consent);
    void TrackEvent(const std::string& eventToken);
    void TrackAdRevenue(const AttributionAdRevenue& revenue);

    // ---- recorder ------------------------------------------------------------------------------
    int startCalls() const { return startCalls_; }
    const std::optional<AttributionConfig>& startedConfig() const { return config_; }
    const std::vector<std::string>& trackedEvents() const { return events_; }
    const std::vector<AttributionAdRevenue>& trackedAdRevenue() const { return revenues_; }
    const std::vector<bool>& measurementConsentCalls() const { return consentCalls_; }
    void clearRecord();

    void OnPreUpdate() override;

private:
    Settings settings_;
    VendorCallQueue queue_;
    bool enabled_ = false;
    int startCalls_ = 0;
    std::optional<AttributionConfig> config_;
    std::vector<std::string> events_;
    std::vector<AttributionAdRevenue> revenues_;
    std::vector<bool> consentCalls_;
};

}  // namespace engine

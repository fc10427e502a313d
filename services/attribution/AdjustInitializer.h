#pragma once
// The module that starts the attribution SDK (key AppsFlyerWrapper). It declares no dependencies but
// waits inside its start for the consent module, then starts the SDK, reports measurement consent
// (on only for an authorized answer), forwards every paid ad impression as ad revenue, and finishes
// once the SDK reports itself enabled.
//
// Without its configuration asset it logs an error and never finishes: the SDK is not started and the
// attribution provider keeps its events.
#include <memory>
#include <vector>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"
#include "services/attribution/AdjustAttribConfiguration.h"
#include "services/contracts/ImpressionData.h"
#include "services/core/BaseInitializer.h"

namespace engine {
struct AttributionData;
}

namespace pelk {

class AdjustInitializer : public BaseInitializer {
public:
    static constexpr const char* SdkObjectName = "Adjust";
    static constexpr const char* MissingConfigurationError =
        "No attribution configuration is found in the project. Please create one under the path "
        "\"Resources/PelkConfigs\" with the default name.";

    // The latest module created.
    static AdjustInitializer* Instance();

    PelkModuleKey ModuleKey() const override { return PelkModuleKey::AppsFlyerWrapper; }
    std::vector<PelkModuleKey> ModuleDependencies() const override { return {}; }

    void Awake() override;
    void OnDestroy() override;

    const AdjustAttribConfiguration* Configuration() const { return _attribConfiguration.get(); }
    engine::GameObject* SdkObject() const { return _sdkObject.get(); }

    // The one log entry of an attribution change.
    static std::string AttributionText(const engine::AttributionData& attribution);
    // Reports a paid impression to the attribution service as ad revenue.
    static void TrackAdRevenue(const ImpressionData& impression);

    // Authored: the SDK's own scene object, created beside the module and named "Adjust".
    engine::Ref<engine::GameObject> _adjustObjectTemplate;

protected:
    void InitStep() override;

private:
    engine::Routine StartWhenConsentIsDone();
    void StartSdk();

    static engine::Ref<AdjustInitializer> _instance;
    std::shared_ptr<AdjustAttribConfiguration> _attribConfiguration;
    engine::Ref<engine::GameObject> _sdkObject;
};

}  // namespace pelk

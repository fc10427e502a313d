#pragma once
// The analytics module and service: it creates the providers found in the resource folder
// "AnalyticsProviders" and sends every event to each of them, in list order.
#include <vector>

#include "platform/runtime/Object.h"
#include "services/analytics/BaseAnalyticsProvider.h"
#include "services/contracts/IAnalyticsManager.h"
#include "services/core/BaseInitializer.h"

namespace pelk {

class AnalyticsManager : public BaseInitializer, public IAnalyticsManager {
public:
    static constexpr const char* ProvidersFolder = "AnalyticsProviders";

    PelkModuleKey ModuleKey() const override { return PelkModuleKey::AnalyticsManager; }
    std::vector<PelkModuleKey> ModuleDependencies() const override { return {}; }

    ManagerInitializationEvent& Initialized() override { return _initialized; }
    void Initialize() override;
    bool IsInitalized() const override { return _isInitialized; }
    void LogEvent(const PelkAnalyticsEvent& event) override;

    // The providers in use, in the order events reach them.
    std::vector<BaseAnalyticsProvider*> Providers() const;

protected:
    void InitStep() override;

private:
    ManagerInitializationEvent _initialized;
    std::vector<engine::Ref<BaseAnalyticsProvider>> _providers;
    bool _isInitialized = false;
};

}  // namespace pelk

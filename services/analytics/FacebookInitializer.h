#pragma once
// The module that starts the social-network SDK (key FacebookWrapper). It finishes as soon as the SDK's
// initialization callback has run; switching advertiser tracking on waits for the consent module and
// happens only for an authorized answer.
#include "platform/runtime/Event.h"
#include "platform/runtime/FreezeHold.h"
#include "services/core/BaseInitializer.h"

namespace pelk {

class FacebookInitializer : public BaseInitializer {
public:
    PelkModuleKey ModuleKey() const override { return PelkModuleKey::FacebookWrapper; }
    std::vector<PelkModuleKey> ModuleDependencies() const override { return {}; }

    void OnDestroy() override;

protected:
    void InitStep() override;

private:
    void OnInitComplete();
    void SetTrackingAfterConsent();

    engine::Connection _consentHandler;
    engine::FreezeHold _sdkScreenFreeze{"social sdk screen"};
};

}  // namespace pelk

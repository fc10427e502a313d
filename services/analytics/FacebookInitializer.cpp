#include "services/analytics/FacebookInitializer.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"
#include "platform/vendors/SocialSdk.h"
#include "services/core/PelkCore.h"

namespace pelk {

using engine::Log;

void FacebookInitializer::InitStep() {
    engine::Ref<FacebookInitializer> self(this);
    engine::SocialSdk::Get().Init(
        [self] {
            if (FacebookInitializer* m = self.get()) m->OnInitComplete();
        },
        // The SDK covers the game with its own screens: the game stands still meanwhile.
        [self](bool isGameShown) {
            if (FacebookInitializer* m = self.get()) m->_sdkScreenFreeze.Set(!isGameShown);
        });
}

void FacebookInitializer::OnInitComplete() {
    auto& sdk = engine::SocialSdk::Get();
    if (sdk.IsInitialized()) {
        sdk.ActivateApp();
        IConsentManager* consent = PelkCore::ConsentManager();
        if (consent && consent->IsInitalized()) {
            SetTrackingAfterConsent();
        } else if (consent) {
            engine::Ref<FacebookInitializer> self(this);
            _consentHandler = consent->Initialized().AddOnce([self] {
                if (FacebookInitializer* m = self.get()) m->SetTrackingAfterConsent();
            });
        }
        // Without a consent module there is no answer to wait for: tracking stays off.
    } else {
        Log::Info("Failed to Initialize the Facebook SDK");
    }
    FinalizeInit();
}

void FacebookInitializer::SetTrackingAfterConsent() {
    Log::Info("[PELK][FB] Setting Ad Tracking Enabled after consent.");
    // Only an authorized answer from a finished consent module turns tracking on; otherwise it is left
    // untouched (off).
    if (TrackingConsentGranted(PelkCore::ConsentManager())) engine::SocialSdk::Get().SetAdvertiserTrackingEnabled(true);
}

void FacebookInitializer::OnDestroy() { _consentHandler.Disconnect(); }

namespace {
const bool facebookInitializerRegistered = engine::RegisterComponent<FacebookInitializer, BaseInitializer>("FacebookInitializer");
}  // namespace

}  // namespace pelk

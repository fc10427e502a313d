/*
 * Starts the app-analytics backend: the asynchronous dependency check answers in a callback, which
 * fetches the default instance on success, logs an error otherwise, and then finalizes the module.
 */
#include "services/analytics/FirebaseInitializer.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"
#include "platform/vendors/AnalyticsBackend.h"

namespace pelk {

using engine::DependencyStatus;
using engine::Log;

void FirebaseInitializer::InitStep() {
    Log::Info("[PELK][FIR] Initializing Firebase");
    // The callback may come after this module is destroyed, so it holds a Ref, which then gives
    // null, instead of a bare this.
    engine::Ref<FirebaseInitializer> self(this);
    engine::AnalyticsBackend::Get().CheckAndFixDependenciesAsync([self](DependencyStatus status) {
        FirebaseInitializer* module = self.get();
        if (!module) return;  // gone before the answer came
        auto& backend = engine::AnalyticsBackend::Get();
        if (status != DependencyStatus::Available) {
            Log::Error("Could not resolve all Firebase dependencies: " + engine::DependencyStatusName(status));
        } else {
            backend.DefaultInstance();
            Log::Info(engine::Format::Compose("[PELK][FIR] Firebase Initialized! Crashlytics: {0}",
                                              backend.IsCrashlyticsCollectionEnabled()));
        }
        // Reached on both branches: skipping it after a failed check would leave
        // FirebaseAnalyticsProvider caching for the whole run.
        module->FinalizeInit();
    });
}

namespace {
const bool firebaseInitializerRegistered = engine::RegisterComponent<FirebaseInitializer, BaseInitializer>("FirebaseInitializer");
}  // namespace

}  // namespace pelk

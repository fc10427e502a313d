/*
 * Creates a copy of each usable provider template and passes logged events on to the copies.
 * Initialize builds and starts them before it raises Initialized, which leaves InitStep only the
 * finishing of the module. An event logged before the providers exist reaches none of them and is
 * not kept.
 */
#include "services/analytics/AnalyticsManager.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/LogExcerpt.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"
#include "services/core/TypeNames.h"

namespace pelk {

using engine::Log;

void AnalyticsManager::Initialize() {
    Log::Info("Actual Analytics Manager initialized.");
    for (engine::GameObject* templ : engine::Resources::LoadAllTemplates(ProvidersFolder)) {
        // Tested on the template, before copying, so a template without a provider costs a warning
        // and leaves no stray object.
        const BaseAnalyticsProvider* source = templ->GetComponent<BaseAnalyticsProvider>();
        if (!source) {
            Log::Warning("[ANALYTICS] The template '" + templ->name() + "' in \"" + ProvidersFolder +
                         "\" has no analytics provider; it is skipped.");
            continue;
        }
        // typeid on the dereferenced pointer gives the concrete provider class, as the base has
        // virtual methods.
        Log::Info("[ANALYTICS] Found analytics provider: " + templ->name() + " (" + QualifiedTypeName(typeid(*source)) + ")");
        engine::GameObject* copy = engine::Instantiate(*templ, &transform());
        if (auto* provider = copy ? copy->GetComponent<BaseAnalyticsProvider>() : nullptr)
            _providers.emplace_back(provider);
    }
    // A separate pass, so that all providers are in the list before the first one starts; an event
    // logged during a start can then reach each of them.
    for (auto& p : _providers)
        if (p) p->Initialize();
    _isInitialized = true;
    _initialized.Invoke();
}

void AnalyticsManager::InitStep() { FinalizeInit(); }

void AnalyticsManager::LogEvent(const PelkAnalyticsEvent& event) {
    for (auto& ref : _providers) {
        BaseAnalyticsProvider* p = ref.get();
        if (!p) continue;
        Log::Info("Sending " + engine::LogExcerpt(event.EventId) + " to the provider " + p->gameObject().name());
        p->LogEvent(event);
    }
}

// Leaves out references that have become null, so the list can be shorter than the number created.
// The pointers do not pass ownership.
std::vector<BaseAnalyticsProvider*> AnalyticsManager::Providers() const {
    std::vector<BaseAnalyticsProvider*> out;
    for (auto& p : _providers)
        if (p) out.push_back(p.get());
    return out;
}

namespace {
const bool analyticsManagerRegistered = engine::RegisterComponent<AnalyticsManager, BaseInitializer>("AnalyticsManager");
}  // namespace

}  // namespace pelk

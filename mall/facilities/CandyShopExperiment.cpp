/*
 * Turns taps on two kinds of button into analytics events and remembers decoy taps in between. Two
 * decoy taps and then a real one report tapCount 1, tapCount 2 and fooled as true.
 */
#include "mall/facilities/CandyShopExperiment.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/Serialize.h"
#include "platform/ui/PersistentCall.h"
#include "services/contracts/IAnalyticsManager.h"
#include "services/core/PelkCore.h"

using namespace engine;

namespace {
const bool candyShopExperimentRegistered = [] {
    RegisterComponent<CandyShopExperiment, Component>("CandyShopExperiment");
    UiActions::Register<CandyShopExperiment>("CandyShopExperiment", "OnFauxButtonClicked", &CandyShopExperiment::OnFauxButtonClicked);
    UiActions::Register<CandyShopExperiment>("CandyShopExperiment", "OnActualButtonsClicked",
                                             &CandyShopExperiment::OnActualButtonsClicked);
    return true;
}();

void LogTap(const char* event, const char* key, const std::string& value) {
    // Without an analytics manager the event is dropped, though the panel's own count has already
    // moved on.
    if (pelk::IAnalyticsManager* analytics = pelk::PelkCore::AnalyticsManager())
        analytics->LogEvent(pelk::PelkAnalyticsEvent(event, 0, pelk::EventParameters{{key, value}}));
}
}  // namespace

// The count starts over each time the panel is enabled, so the reported numbers are per showing.
void CandyShopExperiment::OnEnable() {
    _fooled = false;
    _foolTapCount = 0;
}

void CandyShopExperiment::OnFauxButtonClicked() {
    _fooled = true;
    ++_foolTapCount;
    LogTap("Exp_Faux_Button_Clicked", "tapCount", Format::ToText(_foolTapCount));
}

void CandyShopExperiment::OnActualButtonsClicked() { LogTap("Exp_Actual_Button_Clicked", "fooled", Format::ToText(_fooled)); }

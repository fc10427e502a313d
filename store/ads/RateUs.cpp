#include "store/ads/RateUs.h"

#include <memory>

#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Serialize.h"
#include "platform/vendors/ReviewService.h"

using namespace engine;

Ref<RateUs> RateUs::_instance;

namespace {
int flowCount = 0;
const bool rateUsRegistered = RegisterComponent<RateUs, Component>("RateUs");
}  // namespace

void RateUs::Awake() { _instance.reset(this); }

void RateUs::OnDestroy() {
    if (_instance.get() == this) _instance.reset();
}

bool RateUs::UserRated() { return PlayerPrefs::HasKey(UserRatedKey); }
int RateUs::flowsStarted() { return flowCount; }
void RateUs::ResetFlowCount() { flowCount = 0; }

void RateUs::TriggerRateFlow(std::function<void()> cb) {
    RateUs* rate = _instance.get();
    if (!rate) {
        Log::Warning("[REVIEW] No review flow in the scene");
        return;
    }
    // Paced requests come every second while the key is missing; each would stack another dialog.
    if (rate->_flow.running()) return;
    rate->_flow = rate->StartRoutine(rate->RateFlow(std::move(cb)));
}

// The operations are kept on the component, not in the routine's frame, so nothing the routine
// waits on lives only in a suspended frame.
Routine RateUs::RateFlow(std::function<void()> cb) {
    co_await WaitForSecondsRealtime(1.5f);
    if (UserRated()) co_return;
    Log::Info("[REVIEW] Initiating play review");
    ++flowCount;
    _request = ReviewService::Instance().RequestReview();
    co_await WaitFor(_request);
    Log::Info("[REVIEW] Review dialog ready");
    if (!_request->ok()) {
        Log::Info(Format::Compose("[REVIEW] Review Error: {0}", ReviewErrorCodeName(_request->error())));
        co_return;
    }
    _launch = ReviewService::Instance().LaunchReview();
    co_await WaitFor(_launch);
    if (!_launch->ok()) {
        Log::Info(Format::Compose("[REVIEW] Review Error: {0}", ReviewErrorCodeName(_launch->error())));
        co_return;
    }
    Log::Info(Format::Compose("[REVIEW] Review submitted: {0}", ReviewErrorCodeName(_launch->error())));
    PlayerPrefs::SetInt(UserRatedKey, 1);
    PlayerPrefs::Save();
    if (cb) cb();
}

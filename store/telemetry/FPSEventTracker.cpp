/*
 * Start launches the Measure routine unless the stored key says a result was already handled.
 * Measure sums sampled frame rates and passes the totals to Report, which turns them into a
 * bucket, stores the key and logs the event. A low bucket makes Report start Measure again, so the
 * two can alternate within one launch. The pause flag, set by the application callbacks, holds a
 * measurement still without ending it.
 */
#include "store/telemetry/FPSEventTracker.h"

#include <algorithm>
#include <string>

#include "core/gamemanager/GameManager.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"
#include "services/core/PelkCore.h"

using namespace engine;

namespace {
const bool fPSEventTrackerRegistered = RegisterComponent<FPSEventTracker, Component>("FPSEventTracker", [](auto& t) {
    t.field("_fpsEventDelay", &FPSEventTracker::_fpsEventDelay);
    t.field("_sampleRate", &FPSEventTracker::_sampleRate);
});

// Far above any real frame rate; keeps a near-zero frame from overflowing the total.
constexpr double MaxSampleFps = 1e6;
}  // namespace

// Integer ceiling division: 2000 over 100 samples gives (2000 + 999) / 1000 = 2, while 2010 gives
// 3009 / 1000 = 3. A negative total needs no added term, because integer division already
// truncates toward zero, which is upward there.
std::optional<int64_t> FPSEventTracker::Bucket(int64_t total, int64_t samples) {
    if (samples <= 0) return std::nullopt;
    // In whole numbers, so an average of exactly 20 is bucket 2 and nothing above it is.
    const int64_t per = samples * 10;
    return total >= 0 ? (total + per - 1) / per : -((-total) / per);
}

void FPSEventTracker::Start() {
    if (!PlayerPrefs::HasKey(FPSEventKey)) StartRoutine(Measure(false));
}

Routine FPSEventTracker::Measure(bool revised) {
    co_await WaitForSecondsRealtime(1);
    float elapsed = 0;
    float sinceSample = 0;
    int64_t total = 0;
    int64_t samples = 0;
    while (elapsed < _fpsEventDelay) {
        // Neither counter advances while paused, so the measured time covers play alone.
        if (_paused) {
            co_await NextFrame();
            continue;
        }
        const float frame = Time::unscaledDeltaTime();
        // A frame that took no time has no rate: it waits for the next one to sample.
        if (sinceSample > _sampleRate && frame > 0) {
            ++samples;
            total += static_cast<int64_t>(std::min(1.0 / frame, MaxSampleFps));
            // Subtracting the interval instead of clearing keeps the remainder. With 0.016 s
            // frames the sum reaches 0.064, a sample is taken and 0.014 is left towards the next.
            // At most one sample is taken per frame, so frames longer than the interval are
            // sampled one by one.
            sinceSample -= _sampleRate;
        }
        co_await NextFrame();
        elapsed += Time::unscaledDeltaTime();
        sinceSample += Time::unscaledDeltaTime();
    }
    Report(revised, total, samples);
}

void FPSEventTracker::Report(bool revised, int64_t total, int64_t samples) {
    const std::optional<int64_t> bucket = Bucket(total, samples);
    if (!bucket) {
        Log::Warning("[FPS] The frame-rate measurement took no samples; nothing is reported");
        PlayerPrefs::SetInt(FPSEventKey, 1);
        return;
    }
    Log::Info(Format::Compose("AVG FPS: {0}", *bucket));
    // Stored before any repeat measurement, so quitting during the repeat does not start the
    // measuring over at the next launch.
    PlayerPrefs::SetInt(FPSEventKey, 1);
    if (*bucket <= 2) {
        if (GameManager* gm = GameManager::Instance()) gm->LowerGraphics();
        StartRoutine(Measure(true));
    }
    const std::string name = Format::Compose(revised ? "Revised_FPS_{0}" : "FPS_{0}", *bucket * 10);
    pelk::PelkCore::AnalyticsManager()->LogEvent(pelk::PelkAnalyticsEvent(name));
}

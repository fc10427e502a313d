#pragma once
// Measures the frame rate once per install over the first minute of unpaused play and reports it in
// buckets of 10 frames per second ("FPS_30"). A rate of 20 or less switches the game to low graphics
// and measures once more ("Revised_FPS_20"); every slow measurement of a launch lowers the graphics
// again and is followed by another one, until a rate above 20 is seen.
//
// A measurement that took no sample (every frame took no time) reports nothing and lowers nothing,
// with a warning; it still counts as done.
#include <cstdint>
#include <optional>

#include "platform/runtime/Component.h"
#include "platform/runtime/Routine.h"

class FPSEventTracker : public engine::Component {
public:
    static constexpr const char* FPSEventKey = "fps_event_sent";

    // The bucket of an average of total ÷ samples frames per second: the average divided by 10,
    // rounded up. Nothing without samples.
    static std::optional<int64_t> Bucket(int64_t total, int64_t samples);

    void Start() override;
    void OnApplicationPause(bool paused) override { _paused = paused; }
    void OnApplicationFocus(bool focused) override { _paused = !focused; }

    // Authored.
    float _fpsEventDelay = 60;  // seconds of unpaused real time to measure
    float _sampleRate = 0.05f;  // seconds between samples

    bool _paused = false;

private:
    engine::Routine Measure(bool revised);
    void Report(bool revised, int64_t total, int64_t samples);
};

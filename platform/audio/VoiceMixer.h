#pragma once
// The mixing core of a real output device: the game thread queues voice commands, the audio thread
// takes them and mixes the voices into float frames. The game thread never waits on the audio
// thread for longer than a pointer swap, and the audio thread never waits at all: when the queue is
// busy it mixes with what it has and takes the commands on its next call.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/audio/AudioMixer.h"

namespace engine {

class VoiceMixer {
public:
    VoiceMixer(int outputRate, int outputChannels);

    // Game thread.
    VoiceId Start(AudioClipPtr clip, const VoiceParams& params, double startTime);
    void Update(VoiceId voice, const VoiceParams& params);
    void Seek(VoiceId voice, double time);
    void Stop(VoiceId voice);
    void StopAll();

    // Audio thread: writes `frames` interleaved frames (channels samples each), clamped to [-1, 1].
    void Mix(float* out, int frames);

    int outputRate() const { return rate_; }
    int outputChannels() const { return channels_; }
    // Read from any thread; they describe the last Mix call.
    int activeVoices() const { return active_.load(std::memory_order_relaxed); }
    uint64_t framesMixed() const { return mixed_.load(std::memory_order_relaxed); }
    float lastPeak() const { return peak_.load(std::memory_order_relaxed); }

private:
    struct Command {
        enum class Kind { Start, Update, Seek, Stop, StopAll } kind;
        VoiceId id = 0;
        AudioClipPtr clip;
        VoiceParams params;
        double time = 0;
    };
    struct Voice {
        VoiceId id;
        AudioClipPtr clip;
        VoiceParams params;
        double position;  // in clip samples
    };
    void push(Command c);
    void apply(Command& c);

    int rate_;
    int channels_;
    std::atomic<VoiceId> next_{1};
    std::mutex queueMutex_;
    std::vector<Command> queue_;  // guarded by queueMutex_
    // Audio thread only.
    std::vector<Command> taken_;
    std::vector<Voice> voices_;
    std::atomic<int> active_{0};
    std::atomic<uint64_t> mixed_{0};
    std::atomic<float> peak_{0};
};

}  // namespace engine

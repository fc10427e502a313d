#pragma once
// The silent mixer: keeps the voices and records every call, for the headless build and the tests.
#include <cstddef>
#include <deque>
#include <map>
#include <string>

#include "platform/audio/AudioMixer.h"

namespace engine {

class NullMixer : public AudioMixer {
public:
    enum class Op { Start, Update, Seek, Stop, StopAll };
    struct Call {
        Op op = Op::Start;
        VoiceId voice = 0;
        std::string clip;  // the voice's clip name (empty for StopAll)
        VoiceParams params;
        double time = 0;  // Start and Seek
    };
    struct Voice {
        AudioClipPtr clip;
        VoiceParams params;
        double startTime = 0;
    };

    const char* name() const override { return "null"; }
    VoiceId Start(AudioClipPtr clip, const VoiceParams& params, double startTime) override;
    void Update(VoiceId voice, const VoiceParams& params) override;
    void Seek(VoiceId voice, double time) override;
    void Stop(VoiceId voice) override;
    void StopAll() override;

    size_t callCapacity = 4096;  // oldest calls are dropped beyond this
    const std::deque<Call>& calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    int Count(Op op) const;
    const std::map<VoiceId, Voice>& voices() const { return voices_; }
    const Voice* FindVoice(VoiceId id) const;

private:
    void record(Op op, VoiceId voice, const VoiceParams& params, double time);
    VoiceId next_ = 1;
    std::map<VoiceId, Voice> voices_;
    std::deque<Call> calls_;
};

}  // namespace engine

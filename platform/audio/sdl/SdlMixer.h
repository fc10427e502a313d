#pragma once
// Sound through an SDL2 output device: 44100 Hz stereo float, mixed by a VoiceMixer in SDL's audio
// callback. Works with SDL_AUDIODRIVER=dummy (the callback runs, the output goes nowhere).
// The app picks it at start-up:  Audio::SetMixer(SdlMixer::OpenOrNull());
// and drops it before shutting SDL down:  Audio::SetMixer(nullptr);
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/VoiceMixer.h"

namespace engine {

class SdlMixer : public AudioMixer {
public:
    // Opens the default output device; null (with SDL's reason in *error) when none opens.
    static std::unique_ptr<SdlMixer> TryOpen(std::string* error = nullptr);
    // The SDL mixer, or, after one log line, a NullMixer when no device opens.
    static std::shared_ptr<AudioMixer> OpenOrNull();

    ~SdlMixer() override;
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    const char* name() const override { return "sdl"; }
    VoiceId Start(AudioClipPtr clip, const VoiceParams& params, double startTime) override;
    void Update(VoiceId voice, const VoiceParams& params) override;
    void Seek(VoiceId voice, double time) override;
    void Stop(VoiceId voice) override;
    void StopAll() override;

    const VoiceMixer& voices() const { return mixer_; }
    const std::string& driver() const { return driver_; }

private:
    SdlMixer(uint32_t device, int rate, int channels, std::string driver);
    static void Callback(void* self, uint8_t* stream, int bytes);

    VoiceMixer mixer_;
    uint32_t device_;
    std::string driver_;
};

}  // namespace engine

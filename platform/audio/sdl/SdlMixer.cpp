/*
 * Connects a VoiceMixer to an SDL output device. TryOpen starts the audio subsystem, opens the
 * device and unpauses it; SDL then calls Callback for mixed frames, while the voice calls forward
 * to the mixer's command queue. OpenOrNull falls back to a NullMixer, so its caller gets an
 * AudioMixer either way. SDL holds the object's address, so the object must outlive the open
 * device.
 */
#include "platform/audio/sdl/SdlMixer.h"

#include <SDL.h>

#include "platform/audio/NullMixer.h"
#include "platform/runtime/Log.h"

namespace engine {

std::unique_ptr<SdlMixer> SdlMixer::TryOpen(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = AudioClip::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;  // about 12 ms: short enough for effects, long enough for a slow machine
    want.callback = &SdlMixer::Callback;
    SDL_AudioSpec have{};
    // The mixer is created first so the callback has somewhere to go; the device starts paused.
    auto mixer = std::unique_ptr<SdlMixer>(new SdlMixer(0, want.freq, want.channels, ""));
    want.userdata = mixer.get();
    // The last argument allows no changes to the requested format, so the rate and channel count
    // already given to the mixer stay right.
    SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts to the device
    if (dev == 0) {
        if (error) *error = SDL_GetError();
        // device_ is still 0, so the destructor skips its own clean-up and the quit below balances
        // the init above exactly once.
        mixer.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    mixer->device_ = dev;
    const char* drv = SDL_GetCurrentAudioDriver();
    mixer->driver_ = drv ? drv : "";
    SDL_PauseAudioDevice(dev, 0);
    return mixer;
}

std::shared_ptr<AudioMixer> SdlMixer::OpenOrNull() {
    std::string error;
    if (auto m = TryOpen(&error)) {
        Log::Info("[AUDIO] Sound output on SDL driver '" + m->driver() + "'");
        return std::shared_ptr<AudioMixer>(std::move(m));
    }
    Log::Warning("[AUDIO] No audio device could be opened (" + error + "); sound is off");
    return std::make_shared<NullMixer>();
}

SdlMixer::SdlMixer(uint32_t device, int rate, int channels, std::string driver)
    : mixer_(rate, channels), device_(device), driver_(std::move(driver)) {}

SdlMixer::~SdlMixer() {
    // Closing happens in the destructor body, before mixer_ is destroyed, because the callback
    // uses it.
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);  // waits for the callback to return
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlMixer::Callback(void* self, uint8_t* stream, int bytes) {
    auto* m = static_cast<SdlMixer*>(self);
    // Two float channels take 8 bytes a frame, so 4096 bytes make 512 frames.
    int frames = bytes / static_cast<int>(sizeof(float) * static_cast<size_t>(m->mixer_.outputChannels()));
    m->mixer_.Mix(reinterpret_cast<float*>(stream), frames);
}

VoiceId SdlMixer::Start(AudioClipPtr clip, const VoiceParams& params, double startTime) {
    return mixer_.Start(std::move(clip), params, startTime);
}
void SdlMixer::Update(VoiceId voice, const VoiceParams& params) { mixer_.Update(voice, params); }
void SdlMixer::Seek(VoiceId voice, double time) { mixer_.Seek(voice, time); }
void SdlMixer::Stop(VoiceId voice) { mixer_.Stop(voice); }
void SdlMixer::StopAll() { mixer_.StopAll(); }

}  // namespace engine

#pragma once
// What audio sources talk to: voices started from a clip, changed, moved and stopped by id. The
// sources keep the playback clock themselves (so the headless build stays deterministic); a mixer only
// makes the sound. Called on the main thread.
#include <cstdint>

#include "platform/audio/AudioClip.h"

namespace engine {

using VoiceId = uint64_t;

struct VoiceParams {
    float volume = 1;  // already includes a one-shot's volume scale
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool paused = false;
    bool operator==(const VoiceParams&) const = default;
};

class AudioMixer {
public:
    virtual ~AudioMixer() = default;
    virtual const char* name() const = 0;
    // Starts a voice `startTime` seconds into the clip; ids are never reused.
    virtual VoiceId Start(AudioClipPtr clip, const VoiceParams& params, double startTime) = 0;
    virtual void Update(VoiceId voice, const VoiceParams& params) = 0;
    virtual void Seek(VoiceId voice, double time) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void StopAll() = 0;
};

}  // namespace engine

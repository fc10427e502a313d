#pragma once
// The process's sound output. Sources send their voices to the current mixer; the app chooses it
// (SdlMixer on the desktop), everything else gets the recording NullMixer. Main thread only.
// Swapping the mixer stops every voice on the old one; playing sources carry on with the new one
// from where their clocks are.
#include <cstdint>
#include <memory>

#include "platform/audio/AudioMixer.h"

namespace engine {

class Audio {
public:
    // Null installs a fresh NullMixer.
    static void SetMixer(std::shared_ptr<AudioMixer> mixer);
    static AudioMixer& Mixer();
    static std::shared_ptr<AudioMixer> MixerPtr();
    // Bumped by every SetMixer; sources compare it to know their voices are gone.
    static uint64_t Generation();
};

}  // namespace engine

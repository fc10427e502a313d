/*
 * Holds the current sound mixer in a static created on first use, and counts swaps so that sources
 * can notice them.
 */
#include "platform/audio/Audio.h"

#include "platform/audio/NullMixer.h"

namespace engine {

namespace {
struct State {
    std::shared_ptr<AudioMixer> mixer = std::make_shared<NullMixer>();
    uint64_t generation = 1;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

void Audio::SetMixer(std::shared_ptr<AudioMixer> mixer) {
    State& s = state();
    if (s.mixer) s.mixer->StopAll();
    // Never left null, so Mixer() can dereference it unchecked.
    s.mixer = mixer ? std::move(mixer) : std::make_shared<NullMixer>();
    ++s.generation;
}

AudioMixer& Audio::Mixer() { return *state().mixer; }
std::shared_ptr<AudioMixer> Audio::MixerPtr() { return state().mixer; }
uint64_t Audio::Generation() { return state().generation; }

}  // namespace engine

/*
 * Indexes the clip names once in Awake, and PlayOneShot looks names up in that index, so a name
 * added to audioClips later stays unknown until Awake runs again.
 */
#include "minigames/whackamole/MusicPlayer.h"

#include "minigames/whackamole/Mole.h"
#include "platform/runtime/Serialize.h"

using namespace engine;

namespace {
const bool musicPlayerRegistered = RegisterComponent<MusicPlayer, Component>("MusicPlayer", [](auto& t) {
    t.field("audioSource", &MusicPlayer::audioSource);
    t.field("audioClips", &MusicPlayer::audioClips);
    t.field("volume", &MusicPlayer::volume);
});
}  // namespace

void MusicPlayer::Awake() {
    if (!audioSource) audioSource.reset(GetComponent<AudioSource>());
    clipDictionary.clear();
    // emplace keeps the existing entry, so a repeated name maps to its first position.
    for (size_t i = 0; i < audioClips.size(); ++i) clipDictionary.emplace(audioClips[i], static_cast<int>(i));
}

bool MusicPlayer::PlayOneShot(const std::string& clipName) {
    auto it = clipDictionary.find(clipName);
    if (it == clipDictionary.end()) return false;
    AudioSource* source = audioSource.get();
    if (!source) return false;
    source->PlayOneShot(audioClips[static_cast<size_t>(it->second)]);
    return true;
}

void MusicPlayer::SetVolume(bool on) {
    // Muting writes zero to the source only; the volume field keeps the level to return to.
    if (AudioSource* source = audioSource.get()) source->volume = on ? volume : 0.f;
}

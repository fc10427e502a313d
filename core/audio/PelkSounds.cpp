#include "core/audio/PelkSounds.h"

#include "core/audio/PelkAudioSource.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {
std::vector<PelkAudioSource*> wrappers(bool includeInactive) {
    World* w = World::Current();
    return w ? w->FindObjectsOfType<PelkAudioSource>(includeInactive) : std::vector<PelkAudioSource*>{};
}
}  // namespace

bool PelkSounds::readState(const char* key) {
    if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetInt(key, 1);
    return PlayerPrefs::GetInt(key, 1) == 1;
}

bool PelkSounds::musicState() { return readState(MusicStateKey); }
bool PelkSounds::fxState() { return readState(FxStateKey); }

void PelkSounds::writeState(const char* key, bool isMusic, bool on) {
    mute(isMusic, !on);
    // Inactive wrappers are not reached now: a muted one keeps its mark, so it is unmuted once it is
    // active again (OnEnable), while the active ones have just followed the switch.
    for (PelkAudioSource* w : wrappers(true))
        if (w->isMusic == isMusic && (!on || w->isActiveAndEnabled())) w->_mutedBySwitch = !on;
    PlayerPrefs::SetInt(key, on ? 1 : 0);
}

void PelkSounds::setMusicState(bool on) { writeState(MusicStateKey, true, on); }
void PelkSounds::setFxState(bool on) { writeState(FxStateKey, false, on); }

void PelkSounds::mute(bool isMusic, bool value) {
    for (PelkAudioSource* w : wrappers(false))
        if (w->isMusic == isMusic) w->setMute(value);
}

void PelkSounds::pause() {
    for (PelkAudioSource* w : wrappers(false)) w->pause();
}

void PelkSounds::unPause() {
    for (PelkAudioSource* w : wrappers(false)) w->unPause();
}

void PelkSounds::stop(bool isMusic) {
    for (PelkAudioSource* w : wrappers(false))
        if (w->isMusic == isMusic) w->stop();
}

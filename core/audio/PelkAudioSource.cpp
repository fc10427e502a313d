/*
 * Forwards playback calls to the audio source on the same object, doing nothing or returning a
 * neutral value when there is none. Fades are tweens on the source's volume, and muting ends them.
 * On enabling, the wrapper checks the sound switch of its kind and mutes itself if that is off,
 * remembering that the switch was the reason.
 */
#include "core/audio/PelkAudioSource.h"

#include "core/audio/PelkSounds.h"
#include "platform/audio/AudioClips.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Serialize.h"
#include "platform/tween/Tweens.h"

using namespace engine;

namespace {
const bool pelkAudioSourceRegistered = RegisterComponent<PelkAudioSource, Component>(
    "PelkAudioSource", [](auto& t) { t.field("isMusic", &PelkAudioSource::isMusic); });

Tween fadeVolume(AudioSource& s, float to, float seconds) {
    // The source is the tween's target, which is how setMute finds the fade to kill.
    return Tweens::To(&s, [p = &s] { return p->volume; }, [p = &s](float v) { p->volume = v; }, to, seconds);
}
}  // namespace

AudioSource* PelkAudioSource::source() {
    if (!_audioSource) _audioSource.reset(GetComponent<AudioSource>());
    return _audioSource.get();
}

void PelkAudioSource::play() { if (auto* s = source()) s->Play(); }
void PelkAudioSource::stop() { if (auto* s = source()) s->Stop(); }
void PelkAudioSource::pause() { if (auto* s = source()) s->Pause(); }
void PelkAudioSource::unPause() { if (auto* s = source()) s->UnPause(); }

void PelkAudioSource::playOneShot(const AudioClipPtr& clip) {
    // The name overload ends here too, so a name that yields no clip plays nothing.
    if (auto* s = source(); s && clip) s->PlayOneShot(clip);
}
void PelkAudioSource::playOneShot(const std::string& clipName) {
    if (clipName.empty()) return;
    playOneShot(AudioClips::Get(clipName));
}

bool PelkAudioSource::isPlaying() { auto* s = source(); return s && s->isPlaying(); }
bool PelkAudioSource::mute() { auto* s = source(); return s && s->mute; }

void PelkAudioSource::setMute(bool value) {
    AudioSource* s = source();
    if (!s) return;
    if (value) Tweens::Kill(s);
    s->mute = value;
}

float PelkAudioSource::pitch() { auto* s = source(); return s ? s->pitch : 1.f; }
void PelkAudioSource::setPitch(float value) { if (auto* s = source()) s->pitch = value; }
AudioClipPtr PelkAudioSource::clip() { auto* s = source(); return s ? s->clip() : nullptr; }
void PelkAudioSource::setClip(const std::string& clipName) { if (auto* s = source()) s->setClip(clipName); }

void PelkAudioSource::fadePlay(float seconds) {
    AudioSource* s = source();
    if (!s || s->mute) return;
    // The volume drops before Play, so the clip does not start at its old loudness.
    s->volume = 0.f;
    s->Play();
    fadeVolume(*s, 1.f, seconds);
}

void PelkAudioSource::fadeStop(float seconds) {
    AudioSource* s = source();
    if (!s || s->mute) return;
    // The source may be destroyed before the fade ends, so the callback holds a checked reference
    // instead of the raw pointer.
    Ref<AudioSource> ref(s);
    fadeVolume(*s, 0.f, seconds).OnComplete([ref] {
        if (ref) ref->Stop();
    });
}

void PelkAudioSource::OnEnable() {
    // When the switch is on and no mark is set, the mute flag is left alone, so a mute set
    // directly through setMute survives enabling.
    const bool on = isMusic ? PelkSounds::musicState() : PelkSounds::fxState();
    if (!on) {
        setMute(true);
        _mutedBySwitch = true;
    } else if (_mutedBySwitch) {
        // The switch went back on while this wrapper was inactive.
        setMute(false);
        _mutedBySwitch = false;
    }
}

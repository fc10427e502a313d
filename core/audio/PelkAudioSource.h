#pragma once
// A thin wrapper on the audio source of its object, marked as music or as an effect. Every sound of
// the game plays through one, so the player's two sound switches (PelkSounds) can reach them all.
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"

class PelkAudioSource : public engine::Component {
public:
    bool isMusic = false;  // authored; false means an effect

    void play();
    void stop();
    void pause();
    void unPause();
    // Once, over whatever the source plays.
    void playOneShot(const engine::AudioClipPtr& clip);
    void playOneShot(const std::string& clipName);

    bool isPlaying();
    bool mute();
    // Muting first kills a running volume fade; unmuting only clears the flag.
    void setMute(bool value);
    float pitch();
    void setPitch(float value);
    engine::AudioClipPtr clip();
    void setClip(const std::string& clipName);

    // Plays from volume 0 and fades to 1; a muted source does nothing.
    void fadePlay(float seconds);
    // Fades to volume 0, then stops; a muted source does nothing.
    void fadeStop(float seconds);

    // The wrapped source of the same object, looked up on first use and kept.
    engine::AudioSource* source();

    // Follows the switch of its kind each time it becomes active.
    void OnEnable() override;

    // Set while the wrapper is muted because its kind is switched off; lets a wrapper that was
    // inactive when the switch went back on be unmuted once it is active again.
    bool mutedBySwitch() const { return _mutedBySwitch; }

private:
    friend class PelkSounds;
    engine::Ref<engine::AudioSource> _audioSource;
    bool _mutedBySwitch = false;
};

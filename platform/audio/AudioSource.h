#pragma once
// A sound emitter on an object. One main voice (Play/Stop/Pause, `loop`, `time`) and any number of
// overlaid one-shots (PlayOneShot), all sent to the current mixer (Audio::Mixer()).
//
// The source keeps the playback clock itself, in real time (sound goes on while the game is frozen;
// Pause stops it): a clip that is not looping ends, and isPlaying turns false, once `time` passes its
// length. isPlaying reports the main voice only, not one-shots. Mute silences without stopping.
// Changes to volume, pitch, mute and loop reach the voices in the audio pass (the world's
// OnPostUpdate). Stop, Pause and UnPause act on the one-shots too; so do mute, volume and pitch.
//
// The clip is named by `clip` (authored; resolved through AudioClips, so an unknown name plays a
// blip). Naming another clip while one plays stops it, as assigning a clip does. Playing a source
// that is disabled or on an inactive object logs a warning and does nothing. With playOnAwake the
// source plays its clip whenever it becomes active; disabling it stops it.
#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/runtime/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    // Authored fields.
    std::string clipName;  // "clip"
    bool playOnAwake = true;
    bool loop = false;
    float volume = 1;  // 0..1
    float pitch = 1;   // playback rate; 0 or less holds the sound still
    bool mute = false;

    AudioClipPtr clip() const;  // null when no clip is named
    void setClip(AudioClipPtr clip);
    void setClip(const std::string& name);

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(AudioClipPtr clip, float volumeScale = 1);
    void PlayOneShot(const std::string& clipName, float volumeScale = 1);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    float time() const { return static_cast<float>(time_); }
    void setTime(float seconds);
    int oneShotCount() const { return static_cast<int>(oneShots_.size()); }

    void OnEnable() override;
    void OnDisable() override;

    // The audio pass: advances the clocks by real time and sends changed parameters to the mixer.
    void Tick(float realDeltaSeconds);

private:
    struct OneShot {
        VoiceId voice;
        AudioClipPtr clip;
        float volumeScale;
        double elapsed;
        VoiceParams sent;
    };
    VoiceParams params(float volumeScale) const;
    bool canPlay(const char* what);
    void stopMain();
    void syncMixer();

    mutable AudioClipPtr clip_;  // cache of the named clip
    AudioClipPtr playingClip_;
    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0;
    VoiceId voice_ = 0;
    VoiceParams sent_;
    uint64_t generation_ = 0;
    std::vector<OneShot> oneShots_;
    bool warnedDisabled_ = false;
};

}  // namespace engine

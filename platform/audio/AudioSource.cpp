/*
 * Keeps a playback clock for each audio source and mirrors its state to the current mixer as
 * voices. AudioSystem ticks the enabled sources in the post-update; Tick moves the clocks, ends
 * finished sounds and sends parameters that differ from those last sent. Calls that touch voices
 * run syncMixer before using an id, so an id from an earlier mixer never reaches a new one. Play,
 * Pause and UnPause end with Tick(0), which pushes the state at once without moving time.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClips.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"
#include "platform/runtime/WorldSystem.h"

namespace engine {

namespace {
// Runs the audio pass of every enabled source after Update and the routines.
class AudioSystem : public WorldSystem {
public:
    using WorldSystem::WorldSystem;
    void Add(AudioSource& s) { sources_.emplace_back(&s); }
    void Remove(AudioSource& s) {
        // Empties the slot instead of erasing it, so indices stay valid if this happens during the
        // pass; OnPostUpdate erases empty slots afterwards.
        for (auto& r : sources_)
            if (r.get() == &s) r.reset();
    }
    void OnPostUpdate() override {
        float dt = world().time().unscaledDeltaTime;
        // Goes by index because an Add during the loop may reallocate the vector.
        for (size_t i = 0; i < sources_.size(); ++i)
            if (AudioSource* s = sources_[i].get()) s->Tick(dt);
        std::erase_if(sources_, [](const Ref<AudioSource>& r) { return r.get() == nullptr; });
    }

private:
    std::vector<Ref<AudioSource>> sources_;
};
}  // namespace

AudioClipPtr AudioSource::clip() const {
    if (clipName.empty()) return nullptr;
    // clipName can be assigned directly, so the cache is checked by name. A clip given to setClip
    // is found here too, even if it was never registered.
    if (!clip_ || clip_->name() != clipName) clip_ = AudioClips::Get(clipName);
    return clip_;
}

void AudioSource::setClip(AudioClipPtr c) {
    if (c == clip_ && c && c->name() == clipName) return;
    if (playing_) stopMain();
    clip_ = std::move(c);
    clipName = clip_ ? clip_->name() : std::string();
}

void AudioSource::setClip(const std::string& name) {
    if (name == clipName) return;
    if (playing_) stopMain();
    clipName = name;
    clip_.reset();
}

VoiceParams AudioSource::params(float volumeScale) const {
    VoiceParams p;
    // Only the source volume is capped at 1: volume 0.5 with a scale of 3 gives 1.5.
    p.volume = std::clamp(volume, 0.f, 1.f) * std::max(0.f, volumeScale);
    p.pitch = pitch;
    p.loop = loop;
    p.mute = mute;
    p.paused = paused_;
    return p;
}

bool AudioSource::canPlay(const char* what) {
    if (isActiveAndEnabled()) return true;
    if (!warnedDisabled_) {
        warnedDisabled_ = true;
        Log::Warning(std::string("[AUDIO] ") + what + " on a disabled audio source ('" + gameObject().name() + "') does nothing");
    }
    return false;
}

// Voices started on an earlier mixer are gone: a playing source starts again on the new one at its time.
void AudioSource::syncMixer() {
    uint64_t g = Audio::Generation();
    if (generation_ == g) return;
    generation_ = g;
    // One-shots are dropped rather than restarted; only the main voice carries over to the new
    // mixer.
    oneShots_.clear();
    voice_ = 0;
    if (playing_ && playingClip_) {
        sent_ = params(1);
        voice_ = Audio::Mixer().Start(playingClip_, sent_, time_);
    }
}

void AudioSource::stopMain() {
    syncMixer();
    // A voice of 0 means there is none. One-shots and the paused state are left as they are.
    if (voice_) Audio::Mixer().Stop(voice_);
    voice_ = 0;
    playing_ = false;
    time_ = 0;
    playingClip_.reset();
}

void AudioSource::Play() {
    if (!canPlay("Play")) return;
    AudioClipPtr c = clip();
    if (!c) return;
    syncMixer();
    double start = playing_ ? 0.0 : time_;  // a time set before Play is where it starts
    if (voice_) Audio::Mixer().Stop(voice_);
    // On a 3 s clip setTime(5) is clamped to 3, so the next Play begins at 0 rather than at the
    // very end.
    if (start >= c->length()) start = 0;
    playingClip_ = c;
    playing_ = true;
    paused_ = false;
    time_ = start;
    sent_ = params(1);
    voice_ = Audio::Mixer().Start(c, sent_, time_);
    Tick(0);  // a paused source's overlays resume with it
}

void AudioSource::Stop() {
    syncMixer();
    if (playing_) stopMain();
    time_ = 0;
    for (auto& o : oneShots_) Audio::Mixer().Stop(o.voice);
    oneShots_.clear();
    paused_ = false;
}

void AudioSource::Pause() {
    syncMixer();
    if (paused_) return;
    // Kept even when nothing plays, so a one-shot started now begins paused.
    paused_ = true;
    Tick(0);  // the mixer hears about it now, not at the next audio pass
}

void AudioSource::UnPause() {
    syncMixer();
    if (!paused_) return;
    paused_ = false;
    Tick(0);
}

void AudioSource::PlayOneShot(AudioClipPtr c, float volumeScale) {
    if (!canPlay("PlayOneShot")) return;
    if (!c) {
        Log::Warning("[AUDIO] PlayOneShot without a clip on '" + gameObject().name() + "'");
        return;
    }
    syncMixer();
    VoiceParams p = params(volumeScale);
    p.loop = false;
    VoiceId id = Audio::Mixer().Start(c, p, 0);
    oneShots_.push_back({id, std::move(c), volumeScale, 0.0, p});
}

void AudioSource::PlayOneShot(const std::string& name, float volumeScale) { PlayOneShot(AudioClips::Get(name), volumeScale); }

void AudioSource::setTime(float seconds) {
    syncMixer();
    // While playing, the limit comes from the clip being heard, since clipName may already name
    // another.
    double len = playing_ && playingClip_ ? playingClip_->length() : (clip() ? clip()->length() : 0.0);
    time_ = std::clamp(static_cast<double>(seconds), 0.0, std::max(0.0, len));
    if (playing_ && voice_) Audio::Mixer().Seek(voice_, time_);
}

void AudioSource::Tick(float dt) {
    syncMixer();
    AudioMixer& mixer = Audio::Mixer();
    if (playing_ && playingClip_ && playingClip_->name() != clipName) stopMain();  // another clip was named
    if (!paused_ && dt > 0) {
        double advance = static_cast<double>(dt) * std::max(0.f, pitch);
        if (playing_) {
            // With dt 0.2 and pitch 1.5 a clock at 1.9 s moves to 2.2 s; a 2 s clip then wraps to
            // 0.2 s if looping and stops otherwise. An empty clip stops even with loop set.
            time_ += advance;
            double len = playingClip_->length();
            if (loop && len > 0) {
                time_ = std::fmod(time_, len);
            } else if (time_ >= len) {
                stopMain();
            }
        }
        for (auto& o : oneShots_) o.elapsed += advance;
        std::erase_if(oneShots_, [&](const OneShot& o) {
            // The elapsed value counts clip time, not real time, so at pitch 2 a 1 s clip is over
            // after 0.5 s.
            if (o.elapsed < o.clip->length()) return false;
            mixer.Stop(o.voice);
            return true;
        });
    }
    if (playing_ && voice_) {
        VoiceParams p = params(1);
        // Assigning inside the call records what was sent, so unchanged parameters cost no mixer
        // call.
        if (p != sent_) mixer.Update(voice_, sent_ = p);
    }
    for (auto& o : oneShots_) {
        VoiceParams p = params(o.volumeScale);
        p.loop = false;
        if (p != o.sent) mixer.Update(o.voice, o.sent = p);
    }
}

void AudioSource::OnEnable() {
    world().system<AudioSystem>().Add(*this);
    if (playOnAwake && !clipName.empty()) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (auto s = world().findSystem<AudioSystem>()) s->Remove(*this);
}

namespace {
const bool audioSourceRegistered = RegisterComponent<AudioSource, Component>("AudioSource", [](auto& t) {
    // The keys are the names that authored data uses; this one maps to a member with a different
    // name.
    t.field("clip", &AudioSource::clipName);
    t.field("playOnAwake", &AudioSource::playOnAwake);
    t.field("loop", &AudioSource::loop);
    t.field("volume", &AudioSource::volume);
    t.field("pitch", &AudioSource::pitch);
    t.field("mute", &AudioSource::mute);
});
}  // namespace

}  // namespace engine

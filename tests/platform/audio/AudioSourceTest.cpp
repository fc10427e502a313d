/*
 * Checks how an AudioSource turns its fields and calls into voices, by reading what a NullMixer
 * has recorded. Sources live in a World, and field writes such as volume, pitch or clipName are
 * noticed when the world steps, while calls such as Pause, setTime and setClip show their effect
 * with no step between. The mixer is installed globally through Audio and the clips are registered
 * globally, so the fixture puts both back after each test. Elapsed time comes from the world's
 * steps, never from a real clock.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullMixer.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/ObjectReader.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"

using namespace engine;
using Op = NullMixer::Op;

namespace {
// A clip of exactly `seconds`, so play-out times are easy to reason about.
AudioClipPtr flatClip(const std::string& name, float seconds) {
    // The cast drops any fraction of a sample: 0.5 s gives 22050 samples and 0.1 s gives 4410.
    return std::make_shared<const AudioClip>(name, std::vector<float>(static_cast<size_t>(seconds * 44100), 0.25f));
}

// The mixer is declared before the world, so the world and its sources are destroyed first.
// TearDown runs earlier still, which means the global mixer is taken away while sources may still
// be playing.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Audio::SetMixer(mixer);
        AudioClips::Register(flatClip("Half", 0.5f));
        AudioClips::Register(flatClip("Tenth", 0.1f));
    }
    void TearDown() override {
        Audio::SetMixer(nullptr);
        AudioClips::Reset();
    }
    // The clip and loop flag are written after the component is added, so a test starts the sound
    // itself with Play.
    AudioSource* make(const std::string& clip, bool loop = false) {
        auto* s = world.CreateObject("Speaker")->AddComponent<AudioSource>();
        s->clipName = clip;
        s->loop = loop;
        return s;
    }
    // Gives the first voice whose clip has this name, or null when there is none, which the tests
    // take as proof that a voice was stopped.
    const NullMixer::Voice* voiceOf(const std::string& clip) const {
        for (auto& [id, v] : mixer->voices())
            if (v.clip->name() == clip) return &v;
        return nullptr;
    }
    std::shared_ptr<NullMixer> mixer = std::make_shared<NullMixer>();
    World world;
};
}  // namespace

TEST_F(AudioSourceTest, PlayRunsToTheEndOfTheClipOrLoops) {
    struct Case {
        bool loop;
        float after;
        bool playing;
        float time;
    };
    // The looping case wraps at the clip's 0.5 s, so 0.7 s of play leaves it at 0.2 s. The ended
    // case goes back to time 0 instead of staying at the end.
    for (Case c : {Case{false, 0.3f, true, 0.3f}, Case{false, 0.6f, false, 0.f}, Case{true, 0.7f, true, 0.2f}}) {
        SCOPED_TRACE(::testing::Message() << "loop " << c.loop << " after " << c.after);
        // The cases share one mixer, so without this the second case would count two Start calls.
        mixer->ClearCalls();
        AudioSource* s = make("Half", c.loop);
        s->Play();
        ASSERT_EQ(mixer->Count(Op::Start), 1);
        EXPECT_EQ(mixer->calls().front().clip, "Half");
        EXPECT_EQ(mixer->calls().front().params.loop, c.loop);
        world.Run(c.after, 0.05f);
        EXPECT_EQ(s->isPlaying(), c.playing);
        EXPECT_NEAR(s->time(), c.time, 1e-3f);
        EXPECT_EQ(voiceOf("Half") != nullptr, c.playing);  // an ended clip's voice is stopped
        // In the second case the clip has already ended, so this also covers Stop on a source with
        // nothing left to stop.
        s->Stop();
        EXPECT_FALSE(s->isPlaying());
        EXPECT_EQ(voiceOf("Half"), nullptr);
    }
}

TEST_F(AudioSourceTest, SoundRunsOnRealTimeAndPauseHoldsIt) {
    AudioSource* s = make("Half");
    s->Play();
    Time::setTimeScale(0.f);  // a frozen game keeps its sound
    world.Run(0.2f, 0.05f);
    Time::setTimeScale(1.f);
    EXPECT_NEAR(s->time(), 0.2f, 1e-3f);
    s->Pause();
    EXPECT_TRUE(mixer->voices().begin()->second.params.paused);  // told at once
    EXPECT_FALSE(s->isPlaying());
    // The wait is as long as the whole clip, so a source that ignored the pause would have ended
    // here.
    world.Run(0.5f, 0.05f);
    EXPECT_NEAR(s->time(), 0.2f, 1e-3f);
    s->UnPause();
    EXPECT_FALSE(mixer->voices().begin()->second.params.paused);
    world.Run(0.1f, 0.05f);
    EXPECT_NEAR(s->time(), 0.3f, 1e-3f);

    // One 0.05 s step now covers 0.1 s of clip: 0.3 becomes 0.4, and the next step reaches 0.5,
    // the end.
    s->pitch = 2.f;  // twice as fast
    world.Step(0.05f);
    EXPECT_NEAR(s->time(), 0.4f, 1e-3f);
    world.Step(0.05f);
    EXPECT_FALSE(s->isPlaying());  // reached the end of the half-second clip
}

TEST_F(AudioSourceTest, OneShotsOverlayAndFollowTheSource) {
    AudioSource* s = make("Half", true);
    s->volume = 0.8f;
    s->Play();
    // The scale multiplies the source's volume, 0.8 * 0.5 = 0.4, and the one-shot without a scale
    // plays at 0.8. Comparing the floats exactly works because halving a float loses nothing. The
    // list also relies on voices being visited in the order they started.
    s->PlayOneShot("Tenth", 0.5f);
    s->PlayOneShot(AudioClips::Get("Tenth"));
    EXPECT_EQ(mixer->voices().size(), 3u);
    EXPECT_EQ(s->oneShotCount(), 2);
    std::vector<float> volumes;
    for (auto& [id, v] : mixer->voices()) volumes.push_back(v.params.volume);
    EXPECT_EQ(volumes, (std::vector<float>{0.8f, 0.4f, 0.8f}));

    s->mute = true;
    world.Step(0.02f);
    for (auto& [id, v] : mixer->voices()) EXPECT_TRUE(v.params.mute);
    EXPECT_TRUE(s->isPlaying());  // muted sound goes on
    s->mute = false;
    // With the muted step the overlays have had 0.12 s, more than their 0.1 s length, so one voice
    // is left, the looping clip.
    world.Run(0.1f, 0.02f);
    EXPECT_EQ(s->oneShotCount(), 0);  // the overlays ended by themselves
    EXPECT_EQ(mixer->voices().size(), 1u);

    // One-shots alone do not make the source "playing", and Stop ends them too.
    s->Stop();
    s->PlayOneShot("Half");
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->oneShotCount(), 1);
    s->Stop();
    EXPECT_TRUE(mixer->voices().empty());
}

TEST_F(AudioSourceTest, ParameterChangesReachTheMixerOnceEach) {
    AudioSource* s = make("Half", true);
    s->Play();
    mixer->ClearCalls();
    world.Step(0.02f);
    EXPECT_EQ(mixer->calls().size(), 0u);  // nothing changed, nothing sent
    // Two fields change before one step, and a second step follows with no change. A single Update
    // must carry both values, and it must not be sent again.
    s->volume = 0.3f;
    s->pitch = 1.5f;
    world.Step(0.02f);
    world.Step(0.02f);
    ASSERT_EQ(mixer->Count(Op::Update), 1);
    EXPECT_FLOAT_EQ(mixer->calls().back().params.volume, 0.3f);
    EXPECT_FLOAT_EQ(mixer->calls().back().params.pitch, 1.5f);
    s->volume = 4.f;  // clamped to full
    world.Step(0.02f);
    EXPECT_FLOAT_EQ(mixer->calls().back().params.volume, 1.f);
    // The seek is the latest call although the world has not stepped since setTime.
    s->setTime(0.25f);
    EXPECT_EQ(mixer->calls().back().op, Op::Seek);
    EXPECT_DOUBLE_EQ(mixer->calls().back().time, 0.25);
}

TEST_F(AudioSourceTest, ClipChangesDisabledSourcesAndUnknownNames) {
    AudioSource* s = make("Half", true);
    s->Play();
    s->clipName = "Tenth";  // naming another clip stops the playing one
    world.Step(0.02f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(mixer->voices().empty());
    s->Play();
    EXPECT_EQ(voiceOf("Tenth") != nullptr, true);
    // Unlike the write to clipName above, setClip stops the sound without waiting for a step.
    s->setClip(AudioClips::Get("Half"));
    EXPECT_FALSE(s->isPlaying());

    LogCapture log;
    // A disabled source refuses both kinds of play, and the two refusals share one warning.
    s->setEnabled(false);
    s->Play();
    s->PlayOneShot("Half");
    EXPECT_TRUE(mixer->voices().empty());
    EXPECT_EQ(log.lines().size(), 1u);  // warned once

    s->setEnabled(true);
    // Emptied so that the count below covers the unknown name alone, which is played twice but
    // reported once.
    log.clear();
    s->clipName = "NoSuchClip";
    s->Play();
    s->Stop();
    s->Play();
    EXPECT_TRUE(s->isPlaying());  // a blip of that name
    EXPECT_EQ(s->clip()->name(), "NoSuchClip");
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.containsSubstring("NoSuchClip"));
}

TEST_F(AudioSourceTest, PlayOnAwakeAuthoredSourceAndMixerSwap) {
    LoadContext ctx;
    ctx.file = "inline";
    GameObject* g = nullptr;
    {
        // The hold spans the reading, and runCreation comes after it ends. The source that starts
        // on awake must already have its clip, loop and volume, as the voice checks below show.
        World::LifecycleHold hold(world);
        ObjectReader reader(world.nodeFactory(), ctx);
        g = reader.Read(json::parse(R"({"name": "Music", "components": [{"type": "AudioSource", "clip": "GameMusic1",
            "loop": true, "volume": 0.6, "playOnAwake": true}]})"),
                        nullptr);
        reader.Finish();
    }
    world.runCreation(*g);
    auto* s = g->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isPlaying());
    const NullMixer::Voice* v = voiceOf("GameMusic1");
    ASSERT_NE(v, nullptr);
    EXPECT_FLOAT_EQ(v->params.volume, 0.6f);
    EXPECT_TRUE(v->params.loop);
    world.Run(0.5f, 0.05f);

    // A new mixer takes over the playing music where it is.
    auto second = std::make_shared<NullMixer>();
    // The old mixer loses its voices at once, but the new one gets its voice in the next step.
    // That voice starts at the 0.5 s already played, before the 0.05 s of the step is added.
    Audio::SetMixer(second);
    EXPECT_TRUE(mixer->voices().empty());
    world.Step(0.05f);
    ASSERT_EQ(second->voices().size(), 1u);
    EXPECT_NEAR(second->voices().begin()->second.startTime, 0.5, 1e-3);

    g->SetActive(false);  // deactivation stops it
    EXPECT_TRUE(second->voices().empty());
    g->SetActive(true);   // and playOnAwake starts it again
    EXPECT_EQ(second->voices().size(), 1u);
}

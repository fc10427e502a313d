/*
 * Checks the clip library and the software mixer without a sound device. The library tests cover
 * built-in clips, background generation, fallback blips for unknown names and registered clips
 * that take precedence; its state is global, so they call Reset where earlier registrations would
 * matter. The VoiceMixer tests feed clips with known sample values and compare the mixed output
 * with sums worked out by hand, so the order and size of the Mix calls are part of what they
 * expect.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/AudioClips.h"
#include "platform/audio/ClipSynth.h"
#include "platform/audio/VoiceMixer.h"
#include "platform/runtime/Log.h"

using namespace engine;

TEST(AudioClipsTest, EveryBuiltInClipIsAudibleWithASensibleLength) {
    for (const std::string& name : AudioClips::BuiltInNames()) {
        SCOPED_TRACE(name);
        AudioClipPtr c = AudioClips::Find(name);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->name(), name);
        EXPECT_EQ(c->frequency(), 44100);
        EXPECT_GT(c->Peak(), 0.1f);
        EXPECT_LE(c->Peak(), 1.f);
        EXPECT_GT(c->Rms(), 0.01f);
        // Music is held to its own range of lengths, because a bed of several bars is far longer
        // than an effect.
        if (AudioClips::IsMusic(name)) {
            EXPECT_GT(c->length(), 6.f);
            EXPECT_LT(c->length(), 12.f);
        } else {
            EXPECT_GT(c->length(), 0.02f);
            EXPECT_LT(c->length(), 3.f);
        }
    }
    EXPECT_EQ(AudioClips::Find("GameMusic0"), AudioClips::Find("GameMusic0"));  // made once, shared
}

TEST(AudioClipsTest, LengthsAndSeamlessLoops) {
    struct Case {
        const char* name;
        float seconds;
    };
    // Music beds are whole bars: 4 bars of 4 beats at their tempo.
    for (Case c : {Case{"GameMusic0", 16 * 60.f / 108}, Case{"MinigameMusic", 16 * 60.f / 128}, Case{"Blip", 0.08f},
                   Case{"WheelOfFortuneSpinSound", 2.5f}}) {
        SCOPED_TRACE(c.name);
        // A clip is a whole number of samples, so its length may be off by one sample. For
        // GameMusic0 the target is 16 * 60 / 108, about 8.889 s, and for MinigameMusic 16 * 60 /
        // 128 = 7.5 s.
        EXPECT_NEAR(AudioClips::Get(c.name)->length(), c.seconds, 1.f / 44100 + 1e-4f);
    }
    // A looping clip must not click at its seam: the jump from last to first sample is small.
    for (const char* name : {"GameMusic1", "SkeeBallRollSound"}) {
        SCOPED_TRACE(name);
        // The reference outlasts the temporary pointer because the library itself keeps its
        // built-in clips.
        auto& d = AudioClips::Get(name)->data();
        EXPECT_LT(std::fabs(d.back() - d.front()), 0.05f);
    }
}

// Each test runs in its own process under ctest, so the beds here are the ones the threads made.
TEST(AudioClipsTest, MusicMadeInTheBackgroundIsTheMusicMadeOnFirstUse) {
    AudioClips::GenerateMusicInBackground();
    AudioClips::GenerateMusicInBackground();  // nothing more is started for beds already under way
    // Asked for right after the background work starts, so Get must return a finished bed however
    // far that work has come.
    AudioClipPtr bed = AudioClips::Get("GameMusic2");
    // Compares sample by sample with a bed made here, so these arguments must match the ones the
    // library uses for GameMusic2.
    EXPECT_EQ(bed->data(), AudioClip("GameMusic2", ClipSynth::MusicBed(2, 116.f, 4, 233.f, 0.3f)).data());
    EXPECT_EQ(AudioClips::Find("GameMusic2"), bed);
    AudioClips::Reset();
    EXPECT_EQ(AudioClips::Find("GameMusic2"), bed) << "a built-in is kept";
    EXPECT_EQ(AudioClips::Find("MinigameMusic")->name(), "MinigameMusic");
}

TEST(AudioClipsTest, UnknownNamesBlipWithOneWarningAndRegisteredClipsWin) {
    AudioClips::Reset();
    LogCapture log;
    AudioClipPtr a = AudioClips::Get("TrumpetFanfare");
    AudioClipPtr b = AudioClips::Get("TrumpetFanfare");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->name(), "TrumpetFanfare");
    EXPECT_GT(a->Peak(), 0.1f);
    EXPECT_EQ(log.lines().size(), 1u);
    // The blip is remembered, since both Get calls gave the same clip, yet Has and Find still
    // treat the name as unknown.
    EXPECT_FALSE(AudioClips::Has("TrumpetFanfare"));
    EXPECT_EQ(AudioClips::Find("TrumpetFanfare"), nullptr);

    auto mine = std::make_shared<const AudioClip>("TrumpetFanfare", std::vector<float>(100, 0.1f));
    AudioClips::Register(mine);
    // Registration also displaces the blip already remembered under this name.
    EXPECT_EQ(AudioClips::Get("TrumpetFanfare"), mine);
    auto override = std::make_shared<const AudioClip>("MoneySound", std::vector<float>(10, 0.1f));
    AudioClips::Register(override);
    EXPECT_EQ(AudioClips::Get("MoneySound"), override);
    AudioClips::Reset();
    EXPECT_NE(AudioClips::Get("MoneySound"), override);  // the built-in again
}

namespace {
AudioClipPtr constant(float value, int samples) {
    return std::make_shared<const AudioClip>("c", std::vector<float>(static_cast<size_t>(samples), value));
}
std::vector<float> mix(VoiceMixer& m, int frames) {
    // Filled with a value far outside the sample range, so a sample that Mix left unwritten would
    // fail the checks. Two floats per frame, for stereo.
    std::vector<float> out(static_cast<size_t>(frames) * 2, -9.f);
    m.Mix(out.data(), frames);
    return out;
}
}  // namespace

TEST(VoiceMixerTest, MixesVoicesWithVolumeMutePauseAndClamping) {
    VoiceMixer m(44100, 2);
    VoiceParams half;
    half.volume = 0.5f;
    VoiceId a = m.Start(constant(0.5f, 1000), half, 0);
    auto out = mix(m, 10);
    for (float s : out) EXPECT_FLOAT_EQ(s, 0.25f);  // both channels
    EXPECT_EQ(m.activeVoices(), 1);

    VoiceParams loud;
    m.Start(constant(0.5f, 1000), loud, 0);
    m.Start(constant(0.5f, 1000), loud, 0);
    EXPECT_FLOAT_EQ(mix(m, 4)[0], 1.f);  // 0.25 + 0.5 + 0.5, clamped
    m.StopAll();
    EXPECT_FLOAT_EQ(mix(m, 4)[0], 0.f);

    a = m.Start(constant(0.5f, 1000), half, 0);
    VoiceParams muted = half;
    // Mute silences the voice but does not hold it: these 4 frames count towards the 1000 samples
    // summed up below.
    muted.mute = true;
    m.Update(a, muted);
    EXPECT_FLOAT_EQ(mix(m, 4)[0], 0.f);
    VoiceParams paused = half;
    paused.paused = true;
    m.Update(a, paused);
    mix(m, 500);  // a paused voice keeps its place
    m.Update(a, half);
    EXPECT_FLOAT_EQ(mix(m, 990)[0], 0.25f);
    auto tail = mix(m, 10);  // 4 + 990 + 6 = 1000 samples: it ends here
    // Left and right alternate, so index 10 is the left sample of frame 5, the clip's last, and
    // index 12 belongs to the first frame after the end.
    EXPECT_FLOAT_EQ(tail[10], 0.25f);
    EXPECT_FLOAT_EQ(tail[12], 0.f);
    EXPECT_EQ(m.activeVoices(), 0);
    // Counts the frames asked for, including those that were silent, muted or paused: 1522 in all.
    EXPECT_EQ(m.framesMixed(), 10u + 4 + 4 + 4 + 500 + 990 + 10);
}

TEST(VoiceMixerTest, PitchLoopSeekAndStartTime) {
    VoiceMixer m(44100, 1);
    std::vector<float> ramp(100);
    // The value tells the position: 0.14 can only have come from sample 14, so the output shows
    // where the voice was reading.
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 100.f;
    auto clip = std::make_shared<const AudioClip>("ramp", ramp);
    VoiceParams p;
    p.pitch = 2.f;
    m.Start(clip, p, 10.0 / 44100);  // starts at sample 10, steps two samples per frame
    std::vector<float> out(3);
    m.Mix(out.data(), 3);
    EXPECT_NEAR(out[0], 0.10f, 1e-5f);
    EXPECT_NEAR(out[2], 0.14f, 1e-5f);
    m.StopAll();

    VoiceParams looped;
    looped.loop = true;
    VoiceId v = m.Start(clip, looped, 0);
    std::vector<float> many(250);
    m.Mix(many.data(), 250);
    // Frame 249 reads sample 249 - 2 * 100 = 49.
    EXPECT_NEAR(many[249], 0.49f, 1e-5f);  // wrapped twice
    EXPECT_EQ(m.activeVoices(), 1);
    m.Seek(v, 90.0 / 44100);
    m.Mix(out.data(), 1);
    EXPECT_NEAR(out[0], 0.90f, 1e-5f);
}

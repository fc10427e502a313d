/*
 * Checks the stored sound switches, the wrappers that follow them and the choice of background
 * music. PelkSounds keeps one switch for music and one for effects in the preferences and passes a
 * change on to the active wrappers of that kind, while a wrapper that becomes active later catches
 * up by itself. The preference store and the mixer are global, so the tests install their own
 * before creating any sound object and remove them at the end. The music tests turn a remote
 * number into a clip index and then let the component play that clip.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/audio/GameMusicABTester.h"
#include "core/audio/PelkAudioSource.h"
#include "core/audio/PelkSounds.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullMixer.h"
#include "platform/runtime/MemoryPreferences.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {
class SoundSwitchTest : public ::testing::Test {
protected:
    SoundSwitchTest() {
        // A new store for each test means that no switch is present at first, which the test of
        // the first read depends on.
        PlayerPrefs::SetStore(std::make_shared<MemoryPreferences>());
        Audio::SetMixer(std::make_shared<NullMixer>());
    }
    ~SoundSwitchTest() override {
        Audio::SetMixer(nullptr);
        PlayerPrefs::SetStore(nullptr);
    }
    PelkAudioSource* wrapper(const std::string& name, bool isMusic, bool active = true) {
        // Authored fields are in place before the wrapper first becomes active, as when loaded.
        GameObject* g = world.CreateObject(name);
        g->SetActive(false);
        auto* source = g->AddComponent<AudioSource>();
        // Nothing may start by itself, so that isPlaying reflects just what a test has asked for.
        source->playOnAwake = false;
        source->clipName = "Blip";
        auto* w = g->AddComponent<PelkAudioSource>();
        w->isMusic = isMusic;
        if (active) g->SetActive(true);
        return w;
    }
    static bool muted(PelkAudioSource* w) { return w->source()->mute; }
    World world;
};
}  // namespace

TEST_F(SoundSwitchTest, FirstReadOfAMissingSwitchWritesOneAndAnswersOn) {
    struct Case {
        const char* key;
        // The reader is a function pointer, so both switches go through the same checks.
        bool (*read)();
    };
    for (Case c : {Case{"musicState", &PelkSounds::musicState}, Case{"fxState", &PelkSounds::fxState}}) {
        SCOPED_TRACE(c.key);
        EXPECT_FALSE(PlayerPrefs::HasKey(c.key));
        EXPECT_TRUE(c.read());
        // The fallback of -1 cannot be confused with a stored 0 or 1, so this proves that reading
        // the switch also wrote it.
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), 1);
    }
    PlayerPrefs::SetInt("musicState", 0);
    EXPECT_FALSE(PelkSounds::musicState());
    PlayerPrefs::SetInt("fxState", 2);  // only 1 is on
    EXPECT_FALSE(PelkSounds::fxState());
}

TEST_F(SoundSwitchTest, SwitchingAKindReachesOnlyItsActiveWrappersAndIsStored) {
    auto* fx = wrapper("Fx", false);
    auto* music = wrapper("Music", true);
    PelkSounds::setFxState(false);
    EXPECT_TRUE(muted(fx));
    EXPECT_FALSE(muted(music));
    EXPECT_EQ(PlayerPrefs::GetInt("fxState", -1), 0);

    // A wrapper that becomes active later follows the switch.
    auto* later = wrapper("LaterFx", false);
    EXPECT_TRUE(muted(later));
    auto* laterMusic = wrapper("LaterMusic", true);
    EXPECT_FALSE(muted(laterMusic));

    PelkSounds::setFxState(true);
    EXPECT_FALSE(muted(fx));
    // This wrapper was muted on becoming active, not by the call that switched the effects off,
    // and switching them on has to reach it all the same.
    EXPECT_FALSE(muted(later));
    EXPECT_EQ(PlayerPrefs::GetInt("fxState", -1), 1);
}

TEST_F(SoundSwitchTest, AWrapperInactiveWhenTheSwitchGoesBackOnIsUnmutedOnceActive) {
    auto* music = wrapper("Music", true);
    PelkSounds::setMusicState(false);
    ASSERT_TRUE(muted(music));
    // While inactive, the wrapper misses the switch going back on and keeps its old mute until it
    // is active again.
    music->gameObject().SetActive(false);
    PelkSounds::setMusicState(true);
    EXPECT_TRUE(muted(music)) << "inactive wrappers are not reached by the switch itself";
    music->gameObject().SetActive(true);
    EXPECT_FALSE(muted(music));

    // A wrapper muted by something else (a freeze) is not unmuted by becoming active.
    PelkSounds::mute(true, true);
    music->gameObject().SetActive(false);
    music->gameObject().SetActive(true);
    // The music switch is on at this point, yet the mute stays. Becoming active lifts a mute that
    // came from the switch and leaves others alone.
    EXPECT_TRUE(muted(music));
}

TEST_F(SoundSwitchTest, FadesSkipMutedSourcesAndMutingKillsAFade) {
    auto* fx = wrapper("Fx", false);
    fx->setMute(true);
    fx->source()->volume = 0.7f;
    fx->fadePlay(1.f);
    EXPECT_FALSE(fx->isPlaying());
    // A fade that is accepted sets the volume to 0 at once, as seen below. The unchanged 0.7 shows
    // that the muted source was skipped before anything was touched.
    EXPECT_FLOAT_EQ(fx->source()->volume, 0.7f);

    fx->setMute(false);
    fx->fadePlay(1.f);
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_FLOAT_EQ(fx->source()->volume, 0.f);
    // 30 frames of 1/60 s cover half of the one-second fade. The bounds below are wide, so they do
    // not depend on the exact curve.
    for (int i = 0; i < 30; ++i) world.Step(1.f / 60.f);
    const float halfway = fx->source()->volume;
    EXPECT_GT(halfway, 0.2f);
    EXPECT_LT(halfway, 1.f);
    fx->setMute(true);
    // Another full second is more than the fade had left, so a fade still running would have moved
    // the volume away from its halfway value.
    for (int i = 0; i < 60; ++i) world.Step(1.f / 60.f);
    EXPECT_FLOAT_EQ(fx->source()->volume, halfway) << "muting kills the fade";

    fx->setMute(false);
    fx->source()->volume = 1.f;
    fx->fadeStop(0.5f);
    // 40 frames are about 0.67 s, enough for the fade of 0.5 s to finish and stop the source.
    for (int i = 0; i < 40; ++i) world.Step(1.f / 60.f);
    EXPECT_FALSE(fx->isPlaying());
}

TEST_F(SoundSwitchTest, PauseStopAndMuteByKind) {
    auto* fx = wrapper("Fx", false);
    auto* music = wrapper("Music", true);
    fx->play();
    music->play();
    PelkSounds::pause();
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_FALSE(music->isPlaying());
    PelkSounds::unPause();
    EXPECT_TRUE(fx->isPlaying());
    // The argument selects the kind, with true for music, so the effect goes on playing.
    PelkSounds::stop(true);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(fx->isPlaying());
    PelkSounds::mute(true, true);
    EXPECT_TRUE(muted(music));
    EXPECT_FALSE(muted(fx));
}

TEST(GameMusicABTesterTest, RemoteIndexWrapsAndNegativeCountsAsZero) {
    struct Case {
        int remote, clips, index;
    };
    // The index is the remainder by the number of clips: 4 of 3 gives 1 and 3 of 3 gives 0. In C++
    // the remainder of -1 by 3 is -1, which is no valid index, so negative values have to become 0
    // first.
    for (Case c : {Case{0, 3, 0}, Case{4, 3, 1}, Case{2, 3, 2}, Case{3, 3, 0}, Case{-1, 3, 0}, Case{-7, 2, 0},
                   Case{5, 1, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.remote << " of " << c.clips);
        EXPECT_EQ(GameMusicABTester::MusicIndex(c.remote, c.clips), c.index);
    }
}

TEST(GameMusicABTesterTest, PlaysTheChosenClipLooping) {
    PlayerPrefs::SetStore(std::make_shared<MemoryPreferences>());
    Audio::SetMixer(std::make_shared<NullMixer>());
    {
        // The inner scope destroys the world while the mixer and the store are still installed.
        World world;
        GameObject* g = world.CreateObject("Music");
        auto* source = g->AddComponent<AudioSource>();
        source->playOnAwake = false;
        auto* tester = g->AddComponent<GameMusicABTester>();
        tester->source.reset(source);
        tester->musicOptions = {"GameMusic0", "GameMusic1", "GameMusic2"};
        world.Step(1.f / 60.f);
        EXPECT_EQ(source->clipName, "GameMusic0");  // no remote value: index 0
        EXPECT_TRUE(source->loop);
        EXPECT_TRUE(source->isPlaying());

        GameObject* empty = world.CreateObject("Silent");
        auto* quiet = empty->AddComponent<AudioSource>();
        quiet->playOnAwake = false;
        // The list of clips is left empty here. There is nothing to wrap an index by, so the
        // component has to leave its source silent.
        empty->AddComponent<GameMusicABTester>()->source.reset(quiet);
        world.Step(1.f / 60.f);
        EXPECT_FALSE(quiet->isPlaying());
    }
    Audio::SetMixer(nullptr);
    PlayerPrefs::SetStore(nullptr);
}

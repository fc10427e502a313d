#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/audio/AudioClips.h"
#include "platform/audio/NullMixer.h"
#include "platform/audio/sdl/SdlMixer.h"
#include "platform/runtime/Log.h"

using namespace engine;

namespace {
// Sets an environment variable for the test's length.
struct EnvVar {
    std::string name;
    std::string old;
    bool had;
    EnvVar(const char* n, const char* value) : name(n) {
        const char* o = std::getenv(n);
        had = o != nullptr;
        if (had) old = o;
        setenv(n, value, 1);
    }
    ~EnvVar() {
        if (had) setenv(name.c_str(), old.c_str(), 1);
        else unsetenv(name.c_str());
    }
};
}  // namespace

TEST(SdlMixerTest, MixesInTheDeviceCallbackWithTheDummyDriver) {
    EnvVar driver("SDL_AUDIODRIVER", "dummy");
    std::string error;
    auto m = SdlMixer::TryOpen(&error);
    if (!m) GTEST_SKIP() << "no SDL audio device: " << error;
    EXPECT_EQ(m->driver(), "dummy");

    AudioClipPtr music = AudioClips::Get("GameMusic0");
    VoiceParams p;
    p.loop = true;
    uint64_t start = m->voices().framesMixed();  // the device has been running since it opened
    VoiceId v = m->Start(music, p, 0);
    // The game side only queues: many calls in a row go through while the device mixes.
    for (int i = 0; i < 1000; ++i) {
        p.volume = static_cast<float>(i % 10) / 10.f;
        m->Update(v, p);
    }
    p.volume = 1.f;
    m->Update(v, p);
    // Wait for the audio thread to mix a few buffers; the minute only bounds a hang (the thread may get
    // little time while other tests load the machine).
    for (int i = 0; i < 6000 && (m->voices().framesMixed() < start + 4410 || m->voices().lastPeak() == 0.f); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_GE(m->voices().framesMixed(), start + 4410) << "the device callback did not run";
    EXPECT_EQ(m->voices().activeVoices(), 1);
    EXPECT_GT(m->voices().lastPeak(), 0.f);

    m->Stop(v);
    uint64_t before = m->voices().framesMixed();
    for (int i = 0; i < 6000 && (m->voices().framesMixed() < before + 2048 || m->voices().activeVoices() > 0); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(m->voices().activeVoices(), 0);
    EXPECT_FLOAT_EQ(m->voices().lastPeak(), 0.f);
}

TEST(SdlMixerTest, FallsBackToTheNullMixerWithOneLogLine) {
    EnvVar driver("SDL_AUDIODRIVER", "no-such-driver");
    LogCapture log;
    auto m = SdlMixer::OpenOrNull();
    ASSERT_NE(m, nullptr);
    EXPECT_STREQ(m->name(), "null");
    EXPECT_NE(std::dynamic_pointer_cast<NullMixer>(m), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.containsSubstring("[AUDIO]"));
}

#pragma once
// Picks the background music by the remote index "GameMusicIndex", for A/B tests of the music.
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"

class GameMusicABTester : public engine::Component {
public:
    engine::Ref<engine::AudioSource> source;  // the music source
    std::vector<std::string> musicOptions;    // clip names

    void Start() override;
    // The clip index for a remote value: modulo the number of clips, a negative value counting as 0.
    static int MusicIndex(int remoteIndex, int clipCount);
};

/*
 * Reads a remote index once at start, maps it onto the authored clip list and plays that clip in a
 * loop.
 */
#include "core/audio/GameMusicABTester.h"

#include "platform/runtime/Serialize.h"
#include "services/core/PelkCore.h"

using namespace engine;

namespace {
const bool gameMusicABTesterRegistered = RegisterComponent<GameMusicABTester, Component>("GameMusicABTester", [](auto& t) {
    t.field("source", &GameMusicABTester::source);
    t.field("musicOptions", &GameMusicABTester::musicOptions);
});
}  // namespace

int GameMusicABTester::MusicIndex(int remoteIndex, int clipCount) {
    if (clipCount <= 0) return -1;
    // With 3 clips, 7 gives 1 and -2 gives 0.
    return remoteIndex < 0 ? 0 : remoteIndex % clipCount;
}

void GameMusicABTester::Start() {
    // An empty list must stop here: MusicIndex would return -1, which the cast below turns into a
    // huge subscript.
    if (musicOptions.empty() || !source) return;
    const int index = MusicIndex(pelk::PelkCore::RemoteConfigManager()->GetInt("GameMusicIndex", 0),
                                 static_cast<int>(musicOptions.size()));
    source->setClip(musicOptions[static_cast<size_t>(index)]);
    source->loop = true;
    source->Play();
}

#pragma once
// Which scenes a machine may open: a scene of the build list whose file holds a mini-game manager.
// Each game's manager type registers its name here.
#include <string>

namespace engine {
class World;
}

namespace MinigameScenes {

void RegisterManagerType(const std::string& typeName);
// True when `sceneName` can be played; otherwise `why` says what is wrong.
bool IsPlayable(engine::World& world, const std::string& sceneName, std::string& why);

}  // namespace MinigameScenes

#pragma once
// Windows (quests, settings, toasts) belong to the game scene, not the floor that is active when they
// open: a floor switch or an arcade visit unloads the floor and would take the window with it.
#include <string>

namespace engine {
class GameObject;
}

namespace ui {

// An instance of the template at the resource path, named `name`, as a root of the game scene (the
// scene of the game manager; the active scene when there is none). Null with an error naming `what`
// when the path holds no template.
engine::GameObject* InstantiateWindow(const std::string& templatePath, const std::string& name, const std::string& what);

}  // namespace ui

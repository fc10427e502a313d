/*
 * Loads a template, instantiates it, names it and moves it to the game manager's scene, giving up
 * before anything is created when the template is missing.
 */
#include "ui/common/GameSceneWindow.h"

#include "core/gamemanager/GameManager.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace ui {

GameObject* InstantiateWindow(const std::string& templatePath, const std::string& name, const std::string& what) {
    GameObject* tpl = Resources::LoadTemplate(templatePath);
    if (!tpl) {
        Log::Error("No " + what + " template \"" + templatePath + "\"");
        return nullptr;
    }
    World& world = World::Get();
    GameObject* go = world.Instantiate(*tpl);
    go->setName(name);
    // With no game manager the instance simply stays in the scene where it was created.
    if (GameManager* gm = GameManager::Instance()) world.moveToScene(*go, gm->gameObject().scene());
    return go;
}

}  // namespace ui

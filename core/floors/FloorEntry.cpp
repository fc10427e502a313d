// The floor entries of the game manager's floor list: loading and unloading their scenes.
#include <string>

#include "core/floors/Mall.h"
#include "core/floors/QuestFormulaLink.h"
#include "core/gamemanager/GameManager.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/World.h"
#include "services/core/PelkCore.h"

using namespace engine;

namespace {
Routine LoadFloorRoutine(GameManager::FloorEntry* entry) {
    Log::Info("[FLOORS] IsLoaded: " + Format::ToText(entry->_isLoaded));
    if (!entry->_isLoaded) {
        Log::Info("[FLOORS] Loading: " + entry->sceneName);
        SceneManager& scenes = World::Get().scenes();
        entry->_isLoading = true;
        std::shared_ptr<AsyncOperation> op = scenes.LoadSceneAsync(entry->sceneName, LoadSceneMode::Additive);
        co_await WaitFor(op);
        entry->_isLoading = false;
        if (!op || op->failed() || !op->scene()) {
            Log::Error("[FLOORS] Could not load the floor scene '" + entry->sceneName + "'");
        } else {
            Log::Info("[FLOORS] Loaded: " + entry->sceneName);
            scenes.SetActiveScene(op->scene());
            for (GameObject* root : op->scene()->GetRootGameObjects()) {
                if (Mall* mall = root->GetComponent<Mall>()) {
                    Log::Info("Found a mall in floor " + entry->name + ": " + root->name());
                    entry->_mall.reset(mall);
                }
            }
            entry->_isLoaded = true;
        }
    }
    if (entry->_loadCallback) entry->_loadCallback();
}

Routine UnloadFloorRoutine(GameManager::FloorEntry* entry) {
    if (entry->_isLoaded) {
        SceneManager& scenes = World::Get().scenes();
        std::shared_ptr<AsyncOperation> op = scenes.UnloadSceneAsync(entry->sceneName);
        co_await WaitFor(op);
        entry->_mall.reset();
        entry->_isLoaded = false;
    }
    if (entry->_unloadCallback) entry->_unloadCallback();
}

// Floor loads run as routines of the game manager.
GameManager* owner(const char* what) {
    GameManager* gm = GameManager::Instance();
    if (!gm) Log::Error(std::string("[FLOORS] ") + what + " needs a game manager");
    return gm;
}
}  // namespace

int32_t GameManager::FloorEntry::unlockGoal() const {
    return pelk::PelkCore::RemoteConfigManager()->GetBool("UseAltFloorUnlocks", false) ? _altUnlockGoal : _unlockGoal;
}

void GameManager::FloorEntry::LoadFloor(std::function<void()> callback) {
    // A second load would add the scene twice; the first load's callback still runs.
    if (_isLoading) {
        Log::Warning("[FLOORS] Floor " + name + " is loading already: load refused");
        return;
    }
    _loadCallback = std::move(callback);
    if (GameManager* gm = owner("LoadFloor")) gm->StartRoutine(LoadFloorRoutine(this));
}

void GameManager::FloorEntry::UnloadFloor(std::function<void()> callback) {
    _unloadCallback = std::move(callback);
    if (GameManager* gm = owner("UnloadFloor")) gm->StartRoutine(UnloadFloorRoutine(this));
}

bool GameManager::FloorEntry::IsUnlocked() {
    if (underConstruction) return false;
    const std::string key = "floor-" + floorId + "-unlocked";
    if (!PlayerPrefs::HasKey(key) && GetUnlockProgress() < unlockGoal()) return false;
    PlayerPrefs::SetInt(key, 1);
    return true;
}

int32_t GameManager::FloorEntry::GetUnlockProgress() { return QuestFormulaLink::GetIntResult(unlockFormula, ""); }

std::string GameManager::FloorEntry::GetUnlockTitle() {
    try {
        return Format::Compose(unlockTitle, unlockGoal());
    } catch (const std::exception&) {
        return unlockTitle;
    }
}

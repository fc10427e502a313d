// The floor entries of the game manager's floor list: loading and unloading their scenes.
#include <memory>
#include <string>

#include "core/floors/Mall.h"
#include "core/floors/QuestFormulaLink.h"
#include "core/gamemanager/GameManager.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/LogExcerpt.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/World.h"
#include "services/core/PelkCore.h"

using namespace engine;

namespace {

// A floor's load and unload go on the moment the scene operation finishes, within the same frame, so
// that the caller's continuation (the game's start-up, a floor switch) runs before the floor's first
// frame, where its mall sets itself up. The handler belongs to the game manager: a destroyed manager
// continues nothing.
void WhenDone(const std::shared_ptr<AsyncOperation>& op, GameManager& owner, std::function<void(AsyncOperation*)> then) {
    if (!op || op->isDone()) {
        then(op.get());
        return;
    }
    op->completed.AddOwned(&owner, [then = std::move(then)](AsyncOperation& done) { then(&done); });
}

void FinishLoad(GameManager::FloorEntry* entry, AsyncOperation* op) {
    entry->_isLoading = false;
    if (!op || op->failed() || !op->scene()) {
        Log::Error("[FLOORS] Could not load the floor scene '" + LogExcerpt(entry->sceneName) + "'");
    } else {
        Log::Info("[FLOORS] Loaded: " + LogExcerpt(entry->sceneName));
        World::Get().scenes().SetActiveScene(op->scene());
        for (GameObject* root : op->scene()->GetRootGameObjects()) {
            if (Mall* mall = root->GetComponent<Mall>()) {
                Log::Info("Found a mall in floor " + LogExcerpt(entry->name) + ": " + root->name());
                entry->_mall.reset(mall);
            }
        }
        entry->_isLoaded = true;
    }
    if (entry->_loadCallback) entry->_loadCallback();
}

void FinishUnload(GameManager::FloorEntry* entry) {
    entry->_isUnloading = false;
    entry->_mall.reset();
    entry->_isLoaded = false;
    if (entry->_unloadCallback) entry->_unloadCallback();
}

// Floor loads are the game manager's.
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
        Log::Warning("[FLOORS] Floor " + LogExcerpt(name) + " is loading already: load refused");
        return;
    }
    _loadCallback = std::move(callback);
    GameManager* gm = owner("LoadFloor");
    if (!gm) return;
    Log::Info("[FLOORS] IsLoaded: " + Format::ToText(_isLoaded));
    if (_isLoaded) {
        // Already there: call back at once, without making the scene active again.
        if (_loadCallback) _loadCallback();
        return;
    }
    Log::Info("[FLOORS] Loading: " + LogExcerpt(sceneName));
    _isLoading = true;
    FloorEntry* self = this;
    WhenDone(World::Get().scenes().LoadSceneAsync(sceneName, LoadSceneMode::Additive), *gm,
             [self](AsyncOperation* op) { FinishLoad(self, op); });
}

void GameManager::FloorEntry::UnloadFloor(std::function<void()> callback) {
    // A second unload would find the scene going already; the first unload's callback still runs.
    if (_isUnloading) {
        Log::Warning("[FLOORS] Floor " + LogExcerpt(name) + " is unloading already: unload refused");
        return;
    }
    _unloadCallback = std::move(callback);
    GameManager* gm = owner("UnloadFloor");
    if (!gm) return;
    if (!_isLoaded) {
        if (_unloadCallback) _unloadCallback();
        return;
    }
    _isUnloading = true;
    FloorEntry* self = this;
    WhenDone(World::Get().scenes().UnloadSceneAsync(sceneName), *gm, [self](AsyncOperation*) { FinishUnload(self); });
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

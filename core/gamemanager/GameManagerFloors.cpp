// Floor switching, the mall's save and the price overrides of the game manager.
#include <string>

#include "core/floors/FloorConfig.h"
#include "core/floors/MallConfig.h"
#include "core/floors/Mall.h"
#include "core/floors/PriceConfig.h"
#include "core/gamemanager/GameManager.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/LogExcerpt.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Transform.h"
#include "services/contracts/PelkAnalyticsEvent.h"
#include "services/core/PelkCore.h"

using namespace engine;

namespace {

// The manager's fields of the floors' own types are bound here, beside the types.
const bool gameManagerFloorsRegistered = RegisterComponent<GameManager, Component>("GameManager", [](auto& t) {
    t.field("_priceConfigOverrides", &GameManager::_priceConfigOverrides);
    t.field("_mallConfig", &GameManager::_mallConfig);
});

// A missing player or point leaves the player where it stands.
void PlaceAt(GameObject* player, Transform* point) {
    if (player && point) player->transform().SetPositionAndRotation(point->position(), point->rotation());
}

}  // namespace

int GameManager::ShopsPurchased() { return PlayerPrefs::GetInt("purchased-shops", 1); }
void GameManager::SetShopsPurchased(int value) { PlayerPrefs::SetInt("purchased-shops", value); }

// Null both without a manager and without overrides. The pointer is borrowed from the manager:
// fetch it anew for each use, as ApplyPriceConfigOverride puts another config in its place.
PriceConfig* GameManager::PriceOverrides() {
    GameManager* gm = Instance();
    return gm ? gm->_priceConfigOverrides.get() : nullptr;
}

// Finds the override in two steps, first the mall's by its id, then the venue's within it. The
// mall is looked for on the venue's direct parent alone, so a venue nested deeper gets null.
const ShopOverride* GameManager::GetShopPriceOverride(const MallShop* venue) {
    if (!venue) return nullptr;
    Transform* parent = venue->transform().parent();
    Mall* mall = parent ? parent->gameObject().GetComponent<Mall>() : nullptr;
    PriceConfig* prices = PriceOverrides();
    if (!mall || !prices) return nullptr;
    const MallOverride* mallOverride = prices->GetConfigByID(mall->Id());
    return mallOverride ? mallOverride->GetShopOverrideByID(venue->Id()) : nullptr;
}

// Parses into a separate object and swaps it in only on success, so a broken text leaves the
// overrides already in force untouched.
void GameManager::ApplyPriceConfigOverride(const std::string& json) {
    std::string error;
    std::shared_ptr<PriceConfig> config = PriceConfig::FromJson(json, error);
    if (!config) {
        Log::Warning(Format::Compose("[PELK][PRICES] Broken price config: \"{0}\". Exception: {1}", LogExcerpt(json),
                                     LogExcerpt(error)));
        return;
    }
    _priceConfigOverrides = config;
    Log::Info("[PELK][PRICES] Price config overridden!");
}

// Only starts the switch: true means that the load was asked for, and the rest happens in the
// nested callbacks. The order is save the old mall, load the new floor, unload the old one, move
// the index, then show and place the player. On false nothing has been changed and the callback is
// not called.
bool GameManager::SwitchFloor(int floorIndex, int spawnPointIndex, std::function<void()> callback) {
    if (!_floorConfig || floorIndex < 0 || floorIndex >= _floorConfig->Count()) {
        Log::Warning(Format::Compose("[FLOORS] No floor {0} to switch to", floorIndex));
        return false;
    }
    // Loading the active floor again would find it loaded, and the unload that follows would leave none.
    if (floorIndex == _activeFloorIndex) {
        Log::Warning(Format::Compose("[FLOORS] Floor {0} is the active floor: switch refused", floorIndex));
        return false;
    }
    // A switch is under way from its load to its unload; a second one would take over the floors'
    // callbacks and leave the first caller waiting.
    for (const FloorEntry& f : _floorConfig->floors) {
        if (f.IsLoading()) {
            Log::Warning(Format::Compose("[FLOORS] A floor is still loading: switch to floor {0} refused", floorIndex));
            return false;
        }
        if (f.IsUnloading()) {
            Log::Warning(Format::Compose("[FLOORS] A floor is still unloading: switch to floor {0} refused", floorIndex));
            return false;
        }
    }

    if (_player) _player->SetActive(false);
    if (IManagedPlayer* player = PlayerLink()) player->ClearInventory();
    // Saved before any floor is loaded or unloaded, while the mall being left is still there to
    // read.
    SaveMallState();
    pelk::PelkCore::AnalyticsManager()->LogEvent(pelk::PelkAnalyticsEvent("Switch_Floor_" + std::to_string(floorIndex)));

    // The callbacks can run after the manager has been destroyed, so they hold a Ref and check it
    // rather than use this.
    Ref<GameManager> self(this);
    _floorConfig->Item(floorIndex).LoadFloor([self, floorIndex, spawnPointIndex, callback] {
        GameManager* gm = self.get();
        if (!gm || !gm->_floorConfig) return;
        if (!gm->_floorConfig->Item(floorIndex).IsLoaded()) {
            // The old floor is still there: stay on it rather than unload it for nothing.
            Log::Error(Format::Compose("[FLOORS] Floor {0} could not be loaded: staying on floor {1}", floorIndex,
                                       gm->_activeFloorIndex));
            if (gm->_player) gm->_player->SetActive(true);
            // A failed load runs the callback too; a caller that must know the outcome has to look
            // at the active floor.
            if (callback) callback();
            return;
        }
        // _activeFloorIndex still names the old floor here; it changes only once that floor's
        // unload has called back.
        gm->_floorConfig->Item(gm->_activeFloorIndex).UnloadFloor([self, floorIndex, spawnPointIndex, callback] {
            GameManager* gm = self.get();
            if (!gm) return;
            const int previous = gm->_activeFloorIndex;
            // Set before the calls below: PlaceStoredBags picks bags by this index, and
            // FloorSwitched listeners already find the new floor in it. Going from floor 0 to
            // floor 2 invokes them with (0, 2).
            gm->_activeFloorIndex = floorIndex;
            if (gm->_player) gm->_player->SetActive(true);
            if (Mall* mall = gm->CurrentMall()) {
                PlaceAt(gm->_player.get(), mall->GetSpawnPoint(spawnPointIndex));
                mall->RandomizeShops(callback);
            } else if (callback) {
                callback();
            }
            gm->FloorSwitched.Invoke(previous, floorIndex);
            gm->StartInactiveFloorEarnings();
            gm->PlaceStoredBags();
        });
    });
    return true;
}

// Leaves _activeFloorIndex as it is, so that LoadLastActiveFloor can bring the same floor back.
// The player is hidden here and shown again there.
void GameManager::UnloadActiveFloor(std::function<void()> callback) {
    if (_player) _player->SetActive(false);
    SaveMallState();
    if (!_floorConfig || _activeFloorIndex < 0 || _activeFloorIndex >= _floorConfig->Count()) {
        if (callback) callback();
        return;
    }
    _floorConfig->Item(_activeFloorIndex).UnloadFloor(std::move(callback));
}

void GameManager::LoadLastActiveFloor(std::function<void()> callback) {
    if (!_floorConfig || _activeFloorIndex < 0 || _activeFloorIndex >= _floorConfig->Count()) {
        if (callback) callback();
        return;
    }
    Ref<GameManager> self(this);
    _floorConfig->Item(_activeFloorIndex).LoadFloor([self, callback] {
        if (GameManager* gm = self.get(); gm && gm->_player) gm->_player->SetActive(true);
        if (callback) callback();
        // The Ref is read a second time because the caller's callback just above may have
        // destroyed the manager.
        if (GameManager* gm = self.get()) gm->PlaceStoredBags();
    });
}

// Unloads and loads the same floor without touching the index; the player loses the carried stack
// and starts again at spawn point 0. With no valid active floor nothing happens.
void GameManager::ReloadFloor() {
    if (!_floorConfig || _activeFloorIndex < 0 || _activeFloorIndex >= _floorConfig->Count()) return;
    if (_player) _player->SetActive(false);
    if (IManagedPlayer* player = PlayerLink()) player->ClearInventory();
    SaveMallState();
    Ref<GameManager> self(this);
    _floorConfig->Item(_activeFloorIndex).UnloadFloor([self] {
        GameManager* gm = self.get();
        if (!gm) return;
        gm->_floorConfig->Item(gm->_activeFloorIndex).LoadFloor([self] {
            GameManager* gm = self.get();
            if (!gm) return;
            if (gm->_player) gm->_player->SetActive(true);
            if (Mall* mall = gm->CurrentMall()) PlaceAt(gm->_player.get(), mall->GetSpawnPoint(0));
            gm->PlaceStoredBags();
        });
    });
}

void GameManager::OpenDebugFloorUI() {
    if (!_tempFloorUI) return;
    _tempFloorUI->SetActive(true);
    if (auto* switcher = _tempFloorUI->GetComponent<IManagedDebugFloorUI>()) switcher->showClass();
}

void GameManager::OverridePlayerTransferDuration(float seconds) { ApplyPickupSpeedOverride(seconds); }

// Without a current mall nothing is saved, so callers need not check first.
void GameManager::SaveMallState() {
    Mall* mall = CurrentMall();
    if (!mall) return;
    mall->SaveConstructionSites();
    mall->SaveIdleShopStates();
    mall->SaveShopStates();
}

// Runs once per save: the key is written at the end even when no old coffee shop was found, and
// later calls return at the first test.
void GameManager::RunCoffeeShopMigration() {
    constexpr const char* kMigrationKey = "migration-to-1.9.1";
    if (PlayerPrefs::HasKey(kMigrationKey)) return;
    if (PlayerPrefs::HasKey("CoffeeShop_ExtraMoney")) {
        Log::Info("[SEQ] Detected coffee shop");
        if (Mall* mall = CurrentMall()) {
            if (Transform* old = mall->transform().Find("Corridor_CoffeeShop_Construction")) old->gameObject().SetActive(false);
            if (Transform* shop = mall->transform().Find("Coffee_Shop_v2")) shop->gameObject().SetActive(true);
        }
        Log::Info("[SEQ] Switched coffee shop");
    }
    PlayerPrefs::SetInt(kMigrationKey, 1);
}

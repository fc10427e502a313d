/*
 * Brings a venue into play and keeps its upgrade levels. SetupShop restores the saved levels,
 * walks the construction sites and starts a routine that bakes the navigation mesh; when that
 * ends, the spawn loop and the extra-worker offer may begin. Levels sit in one map keyed by
 * upgrade config: Upgrade raises them, the stat getters read them through BonusOf, and LoadState
 * and SaveState carry them to and from the player preferences under the venue's storage key.
 * Saving before that map is loaded would write level 0 for each upgrade.
 */
#include "mall/venues/Shop.h"

#include <algorithm>

#include "characters/npc/AIControllerBase.h"
#include "characters/player/PlayerController.h"
#include "characters/workers/WorkerTally.h"
#include "core/floors/Mall.h"
#include "core/gamemanager/GameManager.h"
#include "mall/sites/ContructionSite.h"
#include "mall/upgrades/UpgradePopup.h"
#include "mall/venues/VenueSeams.h"
#include "mall/venues/VenueTally.h"
#include "platform/navigation/NavMeshModifier.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/OffMeshLink.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/World.h"
#include "platform/runtime/Layers.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Serialize.h"
#include "platform/ui/PersistentCall.h"
#include "services/contracts/IRemoteConfigManager.h"
#include "services/core/PelkCore.h"

using namespace engine;

namespace {

// The initialiser does the registering during static initialisation; the constant only gives it a
// place to run. The field strings are separate from the C++ members, so renaming a member does not
// rename its field.
const bool shopRegistered = [] {
    RegisterComponent<Shop, Component>("Shop", [](auto& t) {
        t.field("_id", &Shop::_id);
        t.field("_config", &Shop::_config);
        t.field("_exitTransform", &Shop::_exitTransform);
        t.field("_debugCustomerPrefab", &Shop::_debugCustomerPrefab);
        t.field("_extraHireMeWorkerPrefab", &Shop::_extraHireMeWorkerPrefab);
        t.field("_customerSpawnPoint", &Shop::_customerSpawnPoint);
        t.field("_workerPosts", &Shop::_workerPosts);
        t.field("_navMeshSurface", &Shop::_navMeshSurface);
        t.field("_debugWorkerPrefab", &Shop::_debugWorkerPrefab);
        t.field("_createJobs", &Shop::_createJobs);
        t.field("_hideSupplies", &Shop::_hideSupplies);
        t.field("_areaTrigger", &Shop::_areaTrigger);
        t.field("_customerSpawnInterval", &Shop::_customerSpawnInterval);
        t.field("_customerSpawnDelay", &Shop::_customerSpawnDelay);
        t.field("_autoStartCustomerSpawn", &Shop::_autoStartCustomerSpawn);
        t.field("_upgradePopup", &Shop::_upgradePopup);
        t.field("_upgradePopupName", &Shop::_upgradePopupName);
    });
    UiActions::Register<Shop>("Shop", "OpenUpgradeUI", &Shop::OpenUpgradeUI);
    return true;
}();

}  // namespace

void Shop::Awake() {
    VenueTally::Get().Track(*this);
    WorkerTally::Get();  // the workers' summary values show from the first venue on, before any hire
}

void Shop::OnDestroy() {
    // These handlers call back into this venue, so they are cut before it goes.
    _tutorialConnection.Disconnect();
    for (Connection& c : _siteConnections) c.Disconnect();
    _siteConnections.clear();
}

// ---- derived stats ----

float Shop::BonusOf(UpgradeType type) const {
    // No config or no upgrade of this type gives 0, which leaves each stat at its base. Level 0
    // still asks the config, so an unbought upgrade gives whatever the config returns for 0.
    UpgradeConfig* upgrade = GetUpgrade(type);
    return upgrade ? upgrade->GetBonus(GetUpgradeLevel(type)) : 0.f;
}

// The bonus is a fraction of the base: base 2 with bonus 0.25 gives 2.5.
float Shop::WorkerSpeed() const {
    const float base = _config ? _config->_baseWorkerSpeed : 0.f;
    return base * (1.f + BonusOf(UpgradeType::Speed));
}

// Here the bonus is added as whole items and its fraction is dropped: base 3 with bonus 2.5 gives
// 5.
int Shop::WorkerStack() const {
    const int base = _config ? _config->_baseWorkerStack : 0;
    return base + static_cast<int>(BonusOf(UpgradeType::Stacking));
}

// The number of workers the venue is entitled to, not the number standing in it; the spawn loop
// hires until the two agree or a hire fails.
int Shop::WorkerCount() const {
    return static_cast<int>(BonusOf(UpgradeType::HireEmployee)) + (_extraWorkerBought ? 1 : 0);
}

int Shop::BonusMoney() const { return static_cast<int>(BonusOf(UpgradeType::ExtraMoneyPerCustomer)); }

bool Shop::ExtraHireWorkerEnabled() {
    return pelk::PelkCore::RemoteConfigManager()->GetBool("ExtraHireMe", false);
}

Vec3 Shop::ExitPoint() {
    // The link is looked up once and kept; without one, the lookup repeats at each call.
    if (!_exitLink) _exitLink.reset(GetComponent<OffMeshLink>());
    const OffMeshLink* link = _exitLink.get();
    if (!link) return transform().position();
    // Turns the link's local start into world space, ignoring scale: start (0,0,2) on an unrotated
    // venue at (10,0,5) gives (10,0,7).
    return transform().rotation() * link->startPoint + transform().position();
}

// ---- IUpgradable ----

UpgradeConfig* Shop::GetUpgrade(UpgradeType type) const {
    return _config ? _config->GetUpgradeConfigByType(type) : nullptr;
}

// Resolves the type to its first config, so a second upgrade of the same type is not seen here,
// although its level is still loaded and saved.
int Shop::GetUpgradeLevel(UpgradeType type) const {
    UpgradeConfig* upgrade = GetUpgrade(type);
    if (!upgrade) return 0;
    auto it = _upgradeMap.find(upgrade);
    return it == _upgradeMap.end() ? 0 : it->second;
}

std::vector<UpgradeConfig*> Shop::GetUpgrades() const {
    std::vector<UpgradeConfig*> out;
    if (_config)
        for (const auto& u : _config->_upgrades)
            if (u) out.push_back(u.get());
    return out;
}

void Shop::Upgrade(UpgradeType type) {
    UpgradeConfig* upgrade = GetUpgrade(type);
    if (!upgrade) return;
    // Inserts level 0 for an upgrade not yet in the map; the reference writes straight into the
    // stored level.
    int& level = _upgradeMap[upgrade];
    const std::string typeName = EnumName(type);
    if (level >= upgrade->Data().MaxLevel) {
        Log::Info(Format::Compose("Upgraded {0} for {1} is maxed out", typeName, _id));
        return;
    }
    // Raised before the switch, so hiring and UpdateStats below already see the new level. With
    // MaxLevel 5, level 4 becomes 5 and the next call stops above.
    ++level;
    Log::Info(Format::Compose("Upgraded {0} for {1}", typeName, _id));
    switch (type) {
        case UpgradeType::HireEmployee:
            // Before the mesh is ready the spawn loop's first step hires up to the new count.
            if (_createJobs && _navMeshReady) AddWorker();
            break;
        case UpgradeType::Speed:
        case UpgradeType::Stacking:
            for (const Ref<AIControllerBase>& w : _workers)
                if (w) w->UpdateStats();
            break;
        // Other types need no push: the pay rule, for one, reads BonusMoney afresh for each
        // customer.
        default: break;
    }
    UpgradeSuccessInternal(*upgrade, level);
}

GameObject* Shop::GetUpgradePopup() const {
    if (GameObject* popup = _upgradePopup.get()) return popup;
    return UpgradePopup::FindNamed(world(), _upgradePopupName);
}

void Shop::OpenUpgradeUI() {
    GameObject* popupObject = GetUpgradePopup();
    if (auto* popup = popupObject ? popupObject->GetComponent<IShopUpgradePopup>() : nullptr) popup->showClass(*this);
}

// ---- saving ----

std::string Shop::StorageKey() const {
    // Venues of the first mall use their bare id, others add the mall's: "Cafe" in mall "Second"
    // gives "Second_Cafe". Changing this format would orphan saved levels.
    const Mall* mall = GetComponentInParent<Mall>(true);
    if (!mall || mall->Id() == "FirstMall") return _id;
    return mall->Id() + "_" + _id;
}

void Shop::LoadState() {
    const std::string key = StorageKey();
    _upgradeMap.clear();
    if (_config)
        for (const auto& u : _config->_upgrades) {
            if (!u) continue;
            // An absent key reads as 0. With MaxLevel 5, a stored 9 becomes 5 and a stored -1
            // becomes 0; the inner max keeps the clamp's bounds in order if MaxLevel is negative.
            int level = PlayerPrefs::GetInt(key + "_" + u->Data().Id, 0);
            // A stored level outside the upgrade's range reads as the nearest end.
            const int clamped = std::clamp(level, 0, std::max(0, u->Data().MaxLevel));
            if (clamped != level)
                Log::Warning(Format::Compose("[VENUES] {0}_{1}: stored level {2} is out of range, using {3}", key,
                                             u->Data().Id, level, clamped));
            _upgradeMap[u.get()] = clamped;
        }
    _extraWorkerBought = PlayerPrefs::GetInt(key + "_ExtraWorker", 0) > 0;
}

void Shop::SaveState() {
    const std::string key = StorageKey();
    if (_config)
        for (const auto& u : _config->_upgrades)
            if (u) {
                // Each entry's own level: two upgrades of one type are two levels.
                const auto it = _upgradeMap.find(u.get());
                PlayerPrefs::SetInt(key + "_" + u->Data().Id, it == _upgradeMap.end() ? 0 : it->second);
            }
    PlayerPrefs::SetInt(key + "_ExtraWorker", _extraWorkerBought ? 1 : 0);
    for (const Ref<ContructionSite>& site : _constructionSites)
        if (site) static_cast<MallConstructionSite*>(site.get())->SaveState();
}

// ---- set-up ----

void Shop::SetupShop() {
    // A second call does nothing, so the lists below are filled once and only one set-up mesh
    // routine starts.
    if (_setup) return;
    _setup = true;
    _navMeshReady = false;
    _constructedSiteIds.clear();
    _constructionSites.clear();
    _supplyPoints.clear();
    _idleShops.clear();
    _availableResources.clear();
    _dropPoints.clear();
    _workerPostDictionary.clear();

    // Levels are loaded ahead of the site pass, so anything there that asks for a stat gets the
    // saved value.
    LoadState();
    CheckConstructionSites(transform());
    ToggleAllConstructionSites();

    if (GameManager::ShowTutorial()) {
        GameManager* gm = GameManager::Instance();
        GameObject* tutorialObject = gm ? gm->TutorialController() : nullptr;
        // Owner-bound: the tutorial outlives the floor, so the handler goes with this venue.
        if (auto* tutorial = tutorialObject ? tutorialObject->GetComponent<IMallTutorial>() : nullptr) {
            // Dropping any earlier handler first keeps a single one connected; each finished
            // tutorial step then refreshes the sites.
            _tutorialConnection.Disconnect();
            _tutorialConnection = Listen(tutorial->TutorialStepCompleted(), [this](std::string) { ToggleAllConstructionSites(); });
        }
    }

    MarkObstacles();
    BuildNavMesh();
    StartRoutine(NavMeshRoutine(_customerSpawnDelay, [this] { OnMeshReadyAtSetup(); }));
}

void Shop::OnMeshReadyAtSetup() {
    // The spawn delay is applied again here: with a delay of 2, the mesh routine waits 2 seconds
    // and the loop then waits 2 more.
    if (_autoStartCustomerSpawn && _createJobs) StartSpawnLoopUnlessRunning(_customerSpawnDelay);
    if (!ExtraHireWorkerEnabled() || !_extraHireMeWorkerPrefab) return;
    // A bought extra worker is hired directly and no offer is placed. WorkerCount includes it, so
    // a loop still waiting out its delay hires one fewer.
    if (_extraWorkerBought) {
        AddWorker();
        return;
    }
    Transform* post = _workerPosts.empty() ? nullptr : _workerPosts[0].get();
    if (!post) {
        Log::Warning("[VENUES] " + _id + " has no post for its hire-me object");
        return;
    }
    _extraWorkerObject.reset(SpawnUnderVenue(*_extraHireMeWorkerPrefab, post->position(), post->rotation()));
    if (GameObject* offer = _extraWorkerObject.get())
        if (auto* hireMe = offer->GetComponent<IHireMeWorker>()) hireMe->SetOwner(this);
}

void Shop::MarkObstacles() {
    const int obstacleLayer = LayerMask::NameToLayer(NavMeshModifier::kObstacleLayerName);
    if (obstacleLayer < 0) return;
    // Walks the venue's whole hierarchy with an explicit stack instead of recursion.
    std::vector<GameObject*> stack{&gameObject()};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        // An object that already has a modifier keeps its own settings, which also makes repeated
        // passes harmless: each mesh routine runs this again to catch objects added since.
        if (g->layer() == obstacleLayer && !g->GetComponent<NavMeshModifier>()) {
            NavMeshModifier* m = g->AddComponent<NavMeshModifier>();
            m->overrideArea = true;
            m->area = 1;
        }
        for (Transform* child : g->transform().children()) stack.push_back(&child->gameObject());
    }
}

void Shop::BuildNavMesh() {
    NavMeshSurface* surface = _navMeshSurface.get();
    if (!surface) return;
    surface->BuildNavMesh();
    _shopNavMeshData = surface->navMeshData();
}

Routine Shop::NavMeshRoutine(float delay, std::function<void()> callback) {
    if (delay > 0) co_await WaitForSeconds(delay);
    MarkObstacles();
    BuildNavMesh();
    // Without a surface or mesh data the update is skipped, yet the venue still counts as ready,
    // so waiting routines are not held up.
    if (NavMeshSurface* surface = _navMeshSurface.get(); surface && _shopNavMeshData) {
        std::shared_ptr<NavMeshBuildOperation> update = surface->UpdateNavMesh(_shopNavMeshData);
        co_await WaitFor(update);
    }
    // Set before the callback, which may start the spawn loop, and waited on by RandomizeRoutine.
    _navMeshReady = true;
    if (callback) callback();
}

void Shop::OnTriggerExit(Collider& other) {
    if (auto* player = other.GetComponentInParent<PlayerController>()) player->ClearInventory(true);
}

GameObject* Shop::SpawnCustomerObject() {
    GameObject* prefab = _debugCustomerPrefab.get();
    if (!prefab) {
        Log::Warning("[VENUES] " + _id + " has no customer template");
        return nullptr;
    }
    const Vec3 at = _customerSpawnPoint ? _customerSpawnPoint->position() : transform().position();
    return SpawnUnderVenue(*prefab, at, Quat::identity());
}

// Takes the controller as a plain pointer because only its presence matters; the typed lookup is
// done in SpawnCustomer. An object without the controller is destroyed and not counted.
bool Shop::AcceptCustomer(GameObject* object, const void* customer, const char* controllerName) {
    if (!object) return false;
    if (!customer) {
        Log::Warning("[VENUES] " + _id + ": the customer template has no " + controllerName);
        Destroy(object);
        return false;
    }
    VenueTally::Get().AddSpawned();
    return true;
}

GameObject* Shop::SpawnUnderVenue(GameObject& prefab, Vec3 position, Quat rotation) {
    return world().Instantiate(prefab, position, rotation, &transform());
}

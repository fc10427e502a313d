#pragma once
// The base of every venue that serves customers. It owns its configuration and upgrade levels, its own
// construction sites (tables, shelves, stations), its supply and drop zones, its workers and customers.
// The floor's mall sets it up once; it then builds its navigation mesh, hires its workers and runs the
// customer spawn loop while the floor is loaded.
//
// Bodies by subject: set-up, saving and upgrades here; the venue's own sites and built stations in
// ShopSites.cpp; workers in ShopWorkers.cpp; the spawn loop, customers and the pay rule in
// ShopCustomers.cpp.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/floors/MallParts.h"
#include "core/upgrades/IPersistent.h"
#include "core/upgrades/IUpgradable.h"
#include "items/ResourceConfig.h"
#include "mall/venues/ShopConfig.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/Transform.h"

namespace engine {
class Collider;
class NavMeshData;
class NavMeshSurface;
class OffMeshLink;
}  // namespace engine
class AIControllerBase;
class ContructionSite;
class DropZone;
class SupplyZone;

class Shop : public MallShop, public IUpgradable, public IPersistent {
public:
    // ConstructionCompleted (venue, site, in play) is the mall-level event of the base.

    // ---- authored ----
    std::string _id;
    std::shared_ptr<ShopConfig> _config;
    engine::Ref<engine::Transform> _exitTransform;
    engine::Ref<engine::GameObject> _debugCustomerPrefab;
    engine::Ref<engine::GameObject> _extraHireMeWorkerPrefab;  // optional
    engine::Ref<engine::Transform> _customerSpawnPoint;
    // Entry 0 is the hire-me object's place; worker n stands at entry n + 1.
    std::vector<engine::Ref<engine::Transform>> _workerPosts;
    engine::Ref<engine::NavMeshSurface> _navMeshSurface;
    engine::Ref<engine::GameObject> _debugWorkerPrefab;
    bool _createJobs = false;
    bool _hideSupplies = false;
    engine::Ref<engine::Collider> _areaTrigger;  // not read: the trigger on the venue's own object counts
    float _customerSpawnInterval = 4.f;
    float _customerSpawnDelay = 0.f;
    bool _autoStartCustomerSpawn = true;
    engine::Ref<engine::GameObject> _upgradePopup;  // carries the IShopUpgradePopup
    // A floor cannot point at the game scene's popup: with no popup set, the venue finds it by this name.
    std::string _upgradePopupName;

    // ---- properties ----
    const std::string& Id() const override { return _id; }
    ShopConfig* Config() const { return _config.get(); }
    engine::Transform* ExitTransform() const { return _exitTransform.get(); }
    engine::Transform* CustomerSpawnPoint() const { return _customerSpawnPoint.get(); }
    engine::GameObject* UpgradeUI() const { return GetUpgradePopup(); }
    const std::vector<ResourceConfigPtr>& AvailableResources() const { return _availableResources; }
    const std::vector<engine::Ref<DropZone>>& DropPoints() const { return _dropPoints; }
    const std::vector<engine::Ref<SupplyZone>>& SupplyPoints() const { return _supplyPoints; }
    const std::vector<engine::Ref<ContructionSite>>& ConstructionSites() const { return _constructionSites; }
    const std::vector<engine::Ref<MallIdleShop>>& IdleShops() const { return _idleShops; }
    const std::vector<std::string>& ConstructedSiteIds() const { return _constructedSiteIds; }
    const std::vector<engine::Ref<AIControllerBase>>& Customers() const { return _customers; }
    int WorkerNumber() const { return static_cast<int>(_workers.size()); }
    bool NavMeshReady() const { return _navMeshReady; }
    bool IsSetUp() const { return _setup; }
    bool CustomerCreationPaused() const { return _customerCreationPaused; }
    bool SpawnLoopRunning() const { return _customerSpawnRoutine.running(); }
    bool ExtraWorkerBought() const { return _extraWorkerBought; }
    engine::GameObject* ExtraWorkerObject() const { return _extraWorkerObject.get(); }
    const std::shared_ptr<engine::NavMeshData>& ShopNavMeshData() const { return _shopNavMeshData; }

    // ---- derived stats ----
    float WorkerSpeed() const override;
    int WorkerStack() const override;
    int WorkerCount() const;
    int BonusMoney() const;
    int CustomerCount() const override { return static_cast<int>(_customers.size()); }
    // The remote "ExtraHireMe", read at each use.
    static bool ExtraHireWorkerEnabled();
    // Where the venue's navigation link starts, in world space (the venue's position without a link).
    engine::Vec3 ExitPoint();

    // ---- IUpgradable ----
    void Upgrade(UpgradeType type) override;
    UpgradeConfig* GetUpgrade(UpgradeType type) const override;
    int GetUpgradeLevel(UpgradeType type) const override;
    std::vector<UpgradeConfig*> GetUpgrades() const override;
    engine::GameObject* GetUpgradePopup() const override;
    std::string GetMainIcon() const override { return {}; }
    engine::GameObject* GetObject() const override { return &gameObject(); }
    std::string GetName() const override { return StorageKey(); }

    // ---- IPersistent ----
    std::string StorageKey() const override;
    void SaveState() override;
    void LoadState() override;

    // ---- venue operations (in slot order) ----
    void SetupShop() override;
    void RandomizeShop(std::function<void()> finishCallback) override;
    void FillAllShelves(bool /*randomize*/) override {}
    virtual int MaxCustomerCount() { return 0; }
    virtual void UpgradeSuccessInternal(UpgradeConfig& /*upgradeConfig*/, int /*currentLevel*/) {}
    virtual void CheckConstructionSites(engine::Transform& parent);
    virtual void CheckConstructedBuilding(engine::GameObject* building, bool inPlayTime);
    virtual AIControllerBase* CreateCustomer(bool /*vip*/) { return nullptr; }
    virtual void DisposeCustomer(AIControllerBase* customer);

    // ---- other interfaces ----
    AIControllerBase* AddCustomer(bool isVip);
    // Hires the next worker at its post; false (with a warning) without a template or a free post.
    bool AddWorker();
    void HireExtraWorker();
    AIControllerBase* GetWorker(int index) const;
    engine::Transform* GetIdleWorkerPost(const AIControllerBase* worker) const;
    std::vector<DropZone*> GetAvailableDropZones() const;
    SupplyZone* GetSupplyZoneForResource(const ResourceConfig* kind) const;
    void RevealSupplyZone(const ResourceConfigPtr& kind);
    void HideAllSupplies();
    bool CheckDependency(const std::string& siteId) const override;
    MallConstructionSite* GetConstructionSiteById(const std::string& id) const override;
    void ToggleAllConstructionSites() override;
    void OpenUpgradeUI();
    void ToggleCustomerCreation(bool on);
    void SetAllCustomersVIP() override;
    void ToggleWalkingParticlesOnCustomers(bool on) override;
    // The customer pay rule: the item's price (or the venue's override), plus the bonus, times the VIP
    // multiplier; computed wide and kept within 0..int max.
    int CustomerPay(const ResourceConfig& kind, bool vip) const;
    // The spawn wait as it stands now: the interval, divided by the rush multiplier during a rush.
    float CurrentSpawnInterval() const;

    // ---- lifecycle ----
    void Awake() override;
    void OnDestroy() override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    // Instantiates a template at a point under this venue (so it goes with the floor).
    engine::GameObject* SpawnUnderVenue(engine::GameObject& prefab, engine::Vec3 position, engine::Quat rotation);
    // One customer from the venue's customer template at its spawn point, counted as spawned; none, with a
    // warning naming what is missing, when there is no template or it has no controller of the venue's kind.
    template <class Controller>
    Controller* SpawnCustomer(const char* controllerName) {
        engine::GameObject* object = SpawnCustomerObject();
        Controller* customer = object ? object->GetComponent<Controller>() : nullptr;
        return AcceptCustomer(object, customer, controllerName) ? customer : nullptr;
    }
    // The VIP timer of the market and the game center: no limit; after each drawn wait, unless paused,
    // one VIP is created (tried every frame until one is). Its VIPs join no customer set.
    engine::Routine UncappedVipTimer(float minInterval, float maxInterval, float rapidChance);
    // The level of an upgrade type's config (0 without it) and its bonus at that level (0 without it).
    float BonusOf(UpgradeType type) const;

    std::shared_ptr<engine::NavMeshData> _shopNavMeshData;

private:
    engine::GameObject* SpawnCustomerObject();
    bool AcceptCustomer(engine::GameObject* object, const void* customer, const char* controllerName);

protected:
    std::vector<engine::Ref<SupplyZone>> _supplyPoints;
    std::vector<engine::Ref<DropZone>> _dropPoints;
    std::vector<engine::Ref<MallIdleShop>> _idleShops;
    std::vector<engine::Ref<ContructionSite>> _constructionSites;
    std::vector<ResourceConfigPtr> _availableResources;
    std::vector<engine::Ref<AIControllerBase>> _workers;
    std::vector<std::string> _constructedSiteIds;
    bool _customerCreationPaused = false;
    engine::RoutineHandle _customerSpawnRoutine;
    bool _extraWorkerBought = false;
    engine::Ref<engine::GameObject> _extraWorkerObject;
    engine::Ref<engine::OffMeshLink> _exitLink;
    bool _navMeshReady = false;
    std::map<const AIControllerBase*, engine::Ref<engine::Transform>> _workerPostDictionary;
    std::map<const UpgradeConfig*, int> _upgradeMap;
    std::vector<engine::Ref<AIControllerBase>> _customers;
    bool _setup = false;

private:
    void MarkObstacles();
    void BuildNavMesh();
    engine::Routine NavMeshRoutine(float delay, std::function<void()> callback);
    engine::Routine SpawnRoutine(float delay);
    engine::Routine RandomizeRoutine(std::function<void()> finishCallback);
    engine::Routine VipDayRoutine(std::vector<engine::Ref<AIControllerBase>> customers);
    void StartSpawnLoopUnlessRunning(float delay);
    void OnMeshReadyAtSetup();
    void SpreadAlongPath(AIControllerBase& customer);
    void OnSiteCompleted(ContructionSite& site, engine::GameObject* building, bool inPlayTime);
    void OnSiteAnimationCompleted(ContructionSite& site);
    bool SitePrerequisitesMet(const ContructionSite& site) const;
    void AddAvailableResource(const ResourceConfigPtr& kind);
    engine::Routine SpawnParticleAfter(engine::Ref<AIControllerBase> worker, float delay);

    engine::Connection _tutorialConnection;
    std::vector<engine::Connection> _siteConnections;
    // A bad interval or rush multiplier is read before every spawn wait: it is told once per venue.
    mutable bool _badIntervalWarned = false;
    mutable bool _badRushMultiplierWarned = false;
};

#pragma once
// The root of a floor scene. At the floor's first frame it builds the floor's navigation mesh and finds
// its venues, construction sites, idle cash boxes and info desk among its direct children; it keeps the
// sites' visibility in step with their prerequisites and the tutorial, answers lookups by id, by path and
// by position, and saves its owners.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/floors/MallConfig.h"
#include "core/floors/MallParts.h"
#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Transform.h"

namespace engine {
class NavMeshSurface;
class NavMeshData;
}  // namespace engine

class Mall : public engine::Component {
public:
    // Authored.
    std::string _id;
    engine::Ref<engine::NavMeshSurface> _navMeshSurface;
    std::shared_ptr<::MallConfig> _config;
    std::vector<engine::Ref<engine::Transform>> _playerSpawnPoints;
    bool _countShopsForQuest = false;  // venues built here count toward the bought-venues counter

    const std::string& Id() const { return _id; }
    ::MallConfig* Config() const { return _config.get(); }
    // The sum of every venue's customers.
    int CustomerCount() const;

    // First match or none.
    MallShop* GetShopById(const std::string& id) const;
    MallIdleShop* GetIdleShopById(const std::string& id) const;
    MallConstructionSite* GetConstructionSiteById(const std::string& id) const;  // sites directly under the mall
    VenueConfigBase* GetShopConfigById(const std::string& id) const;
    VenueConfigBase* GetIdleShopConfigById(const std::string& id) const;
    // "venueId" or "venueId/anything": the venue of that id.
    MallShop* GetShopByPath(const std::string& path) const;
    // "siteId": a mall site; "venueId/siteId": that venue's site.
    MallConstructionSite* GetConstructionSiteByPath(const std::string& path) const;
    // What answers for the upgrades of a path: the venue by path, else the idle box with the whole path as
    // id, else the game manager for "InfoDesk" (the player's upgrades), else none.
    engine::Component* GetUpgradableByPath(const std::string& path) const;
    // The first venue whose box collider's bounds contain the point.
    MallShop* GetShopByPosition(engine::Vec3 point) const;
    // None when the index is negative or at or past the end.
    engine::Transform* GetSpawnPoint(int index) const;
    int SpawnPointCount() const { return static_cast<int>(_playerSpawnPoints.size()); }

    void FillAllShelves(bool randomize);
    // Every venue randomizes itself and calls back when done (once per venue; once at once without venues).
    void RandomizeShops(std::function<void()> callback);
    void ToggleCustomerRushParticles(bool on);
    void SetVIPDay();
    void UpdateConstructionSites(bool inPlayTime);
    bool CheckPrerequisites(const MallConstructionSite& site) const;
    // Whether the tutorial steps a site waits for are finished (always, in debug mode or with no tutorial).
    static bool CheckTutorialSteps(const MallConstructionSite& site);

    void SaveConstructionSites();
    void SaveIdleShopStates();
    void SaveShopStates();

    // Run-time views.
    const std::vector<engine::Ref<MallShop>>& Shops() const { return _shops; }
    const std::vector<engine::Ref<MallIdleShop>>& IdleShops() const { return _idleShops; }
    const std::vector<engine::Ref<MallConstructionSite>>& ConstructionSites() const { return _constructionSites; }
    MallInfoDesk* InfoDesk() const { return _infoDesk.get(); }
    const std::set<std::string>& ConstructedSiteIds() const { return _constructedSiteIds; }
    bool IsSetUp() const { return _setUp; }

    void Start() override;
    void OnDestroy() override;

private:
    void Setup();
    void AddShop(MallShop& shop);
    void AddSite(MallConstructionSite& site);
    void OnConstructionCompleted(MallConstructionSite& site, engine::GameObject* building, bool inPlayTime);
    void OnConstructionCompletedInShop(MallShop& shop, MallConstructionSite& site, bool inPlayTime);
    void OnTutorialStepCompleted(const std::string& step);
    bool SiteShouldShow(const MallConstructionSite& site) const;

    std::shared_ptr<engine::NavMeshData> _mallNavMeshData;
    std::vector<engine::Ref<MallShop>> _shops;
    std::vector<engine::Ref<MallIdleShop>> _idleShops;
    engine::Ref<MallInfoDesk> _infoDesk;
    std::vector<engine::Ref<MallConstructionSite>> _constructionSites;
    std::set<std::string> _constructedSiteIds;
    bool _setUp = false;
    engine::Connection _tutorialConnection;
};

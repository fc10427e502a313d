/*
 * Runs one floor's mall: it finds the venues and construction sites among its children, and
 * decides which unbuilt sites are visible. Start leads to Setup, which registers each shop and
 * site and listens for their completions. Every completion or finished tutorial step ends in
 * UpdateConstructionSites, which tests all unbuilt sites again, so one finished site can reveal
 * the next. The lists hold Refs that may have become null, so each use checks them. The rest looks
 * venues up by id, path or position and passes floor-wide commands on to the shops.
 */
#include "core/floors/Mall.h"

#include <algorithm>

#include "core/gamemanager/GameManager.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/LogExcerpt.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"

using namespace engine;

namespace {

const bool mallRegistered = [] {
    RegisterComponent<MallInfoDesk, Component>("MallInfoDesk");
    RegisterComponent<Mall, Component>("Mall", [](auto& t) {
        t.field("_id", &Mall::_id);
        t.field("_navMeshSurface", &Mall::_navMeshSurface);
        t.field("_config", &Mall::_config);
        t.field("_playerSpawnPoints", &Mall::_playerSpawnPoints);
        t.field("_countShopsForQuest", &Mall::_countShopsForQuest);
    });
    return true;
}();

// Skips dead Refs; when two entries share an id, the earlier one in the list wins.
template <class T>
T* FirstWithId(const std::vector<Ref<T>>& list, const std::string& id) {
    for (const Ref<T>& r : list)
        if (T* p = r.get(); p && p->Id() == id) return p;
    return nullptr;
}

template <class T>
bool Contains(const std::vector<Ref<T>>& list, const T* item) {
    return std::any_of(list.begin(), list.end(), [&](const Ref<T>& r) { return r.get() == item; });
}

// A camera visit is queued for sites revealed after the first seconds of play only.
constexpr float kRevealVisitAfter = 10.f;

}  // namespace

void Mall::Start() { Setup(); }

void Mall::OnDestroy() { _tutorialConnection.Disconnect(); }

// Rebuilds the lists from the direct children that are active; deeper objects are not searched.
// The order matters: sites are first shown or hidden as they are found, then tested again when the
// lists are full, and the shops' own sites follow.
void Mall::Setup() {
    _setUp = true;
    _constructedSiteIds.clear();
    if (NavMeshSurface* surface = _navMeshSurface.get()) {
        surface->BuildNavMesh();
        _mallNavMeshData = surface->navMeshData();
    }
    _shops.clear();
    _constructionSites.clear();
    _idleShops.clear();

    // Walks a copy of the children, because setting up a venue may change the hierarchy during the
    // loop.
    for (Transform* child : std::vector<Transform*>(transform().children())) {
        GameObject& go = child->gameObject();
        if (!go.activeSelf()) continue;
        // The component tests are independent, so one child can count as a shop, a site and an
        // idle shop at once.
        if (MallShop* shop = go.GetComponent<MallShop>()) {
            // The shop is listed before its set-up, so a completion raised during SetupShop
            // already finds it through GetShopById.
            _shops.emplace_back(shop);
            AddShop(*shop);
        }
        if (MallConstructionSite* site = go.GetComponent<MallConstructionSite>()) {
            _constructionSites.emplace_back(site);
            AddSite(*site);
        }
        if (MallIdleShop* idle = go.GetComponent<MallIdleShop>()) {
            _idleShops.emplace_back(idle);
            idle->Setup();
        }
        if (MallInfoDesk* desk = go.GetComponent<MallInfoDesk>()) _infoDesk.reset(desk);
    }
    // Again, now that every site is known: a site may depend on one that comes later among the children.
    for (const Ref<MallConstructionSite>& r : std::vector<Ref<MallConstructionSite>>(_constructionSites))
        if (MallConstructionSite* site = r.get(); site && !site->Constructed()) site->Toggle(SiteShouldShow(*site));
    for (const Ref<MallShop>& r : std::vector<Ref<MallShop>>(_shops))
        if (MallShop* shop = r.get()) shop->ToggleAllConstructionSites();

    Log::Info("[SEQ] Mall Initialized");

    if (GameManager::ShowTutorial()) {
        GameManager* gm = GameManager::Instance();
        GameObject* tutorialObject = gm ? gm->TutorialController() : nullptr;
        if (auto* tutorial = tutorialObject ? tutorialObject->GetComponent<IMallTutorial>() : nullptr) {
            // The handler holds a Ref, and OnDestroy also disconnects it, so a step finished after
            // the mall is gone reaches nothing.
            Ref<Mall> self(this);
            _tutorialConnection = tutorial->TutorialStepCompleted().Add([self](std::string step) {
                if (Mall* m = self.get()) m->OnTutorialStepCompleted(step);
            });
        }
    }
}

// Used for shops found at set-up and for those that a finished site produces. The handler is
// attached before SetupShop so that completions raised during it are heard.
void Mall::AddShop(MallShop& shop) {
    shop.ConstructionCompleted.Remove(this);  // a venue found twice is followed once
    Ref<Mall> self(this);
    shop.ConstructionCompleted.Add(
        [self](MallShop& s, MallConstructionSite& site, bool inPlay) {
            if (Mall* m = self.get()) m->OnConstructionCompletedInShop(s, site, inPlay);
        },
        this);
    shop.SetupShop();
}

// The handler must be attached before Initialize, or a site that completes during that call would
// go unnoticed and its id would be missing from _constructedSiteIds.
void Mall::AddSite(MallConstructionSite& site) {
    Ref<Mall> self(this);
    site.ConstructionCompleted.Add(
        [self](MallConstructionSite& s, GameObject* building, bool inPlay) {
            if (Mall* m = self.get()) m->OnConstructionCompleted(s, building, inPlay);
        },
        this);
    site.Initialize(_id);
    // Tested after Initialize, since the site may count as constructed by then.
    if (!site.Constructed()) site.Toggle(SiteShouldShow(site));
}

bool Mall::SiteShouldShow(const MallConstructionSite& site) const {
    return CheckPrerequisites(site) && CheckTutorialSteps(site);
}

// An entry is either a plain site id, looked up among this mall's completed sites, or a venue id
// and a rest joined by a slash. For "cafe/oven" the shop "cafe" is asked CheckDependency("oven").
// All entries must hold, so a site with none passes. Debug mode, or switched-off construction
// dependencies, waives the whole check.
bool Mall::CheckPrerequisites(const MallConstructionSite& site) const {
    GameManager* gm = GameManager::Instance();
    if ((gm && gm->DebugMode()) || !GameManager::UseConstructionDependencies()) return true;
    for (const std::string& entry : site.Prerequisites()) {
        const size_t slash = entry.find('/');
        if (slash != std::string::npos) {
            MallShop* shop = GetShopById(entry.substr(0, slash));
            if (!shop) {
                // A prerequisite on a venue the floor does not have can never be met.
                Log::Warning("[FLOORS] Site " + site.Id() + " needs " + LogExcerpt(entry) + ", but the mall " + _id +
                             " has no such venue");
                return false;
            }
            if (!shop->CheckDependency(entry.substr(slash + 1))) return false;
        } else if (!_constructedSiteIds.contains(entry)) {
            return false;
        }
    }
    return true;
}

// Without a tutorial component to ask, a site that requires any step stays hidden, while one that
// requires none passes. Debug mode and a tutorial that is not shown waive the check.
bool Mall::CheckTutorialSteps(const MallConstructionSite& site) {
    GameManager* gm = GameManager::Instance();
    if ((gm && gm->DebugMode()) || !GameManager::ShowTutorial()) return true;
    GameObject* tutorialObject = gm ? gm->TutorialController() : nullptr;
    const IMallTutorial* tutorial = tutorialObject ? tutorialObject->GetComponent<IMallTutorial>() : nullptr;
    for (const std::string& step : site.TutorialStepReqs())
        if (!tutorial || !tutorial->IsTutorialStepFinished(step)) return false;
    return true;
}

// Tests each unbuilt site again and applies the result, then queues camera visits for those that
// ask for one. Constructed sites are left alone.
void Mall::UpdateConstructionSites(bool /*inPlayTime*/) {
    std::vector<MallConstructionSite*> revealed;
    for (const Ref<MallConstructionSite>& r : std::vector<Ref<MallConstructionSite>>(_constructionSites)) {
        MallConstructionSite* site = r.get();
        if (!site || site->Constructed()) continue;
        const bool on = SiteShouldShow(*site);
        // Compared before Toggle, because afterwards the old state would be lost and no change
        // could be seen.
        if (site->CameraZoomOnReveal() && on != site->Toggled()) revealed.push_back(site);
        site->Toggle(on);
    }
    // Up to and including 10 seconds on the clock the sites still change, but no visit is queued.
    if (Time::time() <= kRevealVisitAfter || revealed.empty()) return;
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // Visits are queued in list order; only the first passes 1.5 as its second argument, and those
    // after it pass 0.
    for (size_t i = 0; i < revealed.size(); ++i)
        gm->CameraCheckout(revealed[i]->IndicatorPosition(), i == 0 ? 1.5f : 0.f, 1.f, std::nullopt);
}

// Handles a finished site once: the handler removes itself first. The id is recorded before the
// sites are updated at the end, so sites that depend on this one can appear at once. The building
// may be null, in which case only the id counts.
void Mall::OnConstructionCompleted(MallConstructionSite& site, GameObject* building, bool inPlayTime) {
    site.ConstructionCompleted.Remove(this);
    _constructedSiteIds.insert(site.Id());
    if (building) {
        if (MallShop* shop = building->GetComponent<MallShop>()) {
            AddShop(*shop);
            // The building may already be listed, for instance as a child found by Setup, and a
            // second entry would make CustomerCount add its customers twice.
            if (!Contains(_shops, shop)) _shops.emplace_back(shop);
            // Only completions during play raise the purchase count, so others leave it unchanged.
            // A stored count of 4 becomes 5, and the same 5 goes to the quest counter when there
            // is one.
            if (_countShopsForQuest && inPlayTime) {
                const int count = GameManager::ShopsPurchased() + 1;
                GameManager::SetShopsPurchased(count);
                if (auto* quests = GameManagerLinks::QuestCounters()) quests->SetData("shopCount", count);
            }
        }
        if (MallIdleShop* idle = building->GetComponent<MallIdleShop>()) {
            idle->Setup();
            if (!Contains(_idleShops, idle)) _idleShops.emplace_back(idle);
        }
        if (MallInfoDesk* desk = building->GetComponent<MallInfoDesk>()) _infoDesk.reset(desk);
    }
    UpdateConstructionSites(inPlayTime);
}

// A shop's own site can satisfy a prerequisite of the form venue/site, so the mall's sites need
// testing again.
void Mall::OnConstructionCompletedInShop(MallShop&, MallConstructionSite&, bool inPlayTime) {
    UpdateConstructionSites(inPlayTime);
}

// Which step finished does not matter here, as every unbuilt site checks its full list of steps.
void Mall::OnTutorialStepCompleted(const std::string&) { UpdateConstructionSites(true); }

int Mall::CustomerCount() const {
    int n = 0;
    for (const Ref<MallShop>& r : _shops)
        if (MallShop* s = r.get()) n += s->CustomerCount();
    return n;
}

MallShop* Mall::GetShopById(const std::string& id) const { return FirstWithId(_shops, id); }
MallIdleShop* Mall::GetIdleShopById(const std::string& id) const { return FirstWithId(_idleShops, id); }
MallConstructionSite* Mall::GetConstructionSiteById(const std::string& id) const {
    return FirstWithId(_constructionSites, id);
}
// Null when the mall has no config.
VenueConfigBase* Mall::GetShopConfigById(const std::string& id) const {
    return _config ? _config->GetShopConfigById(id) : nullptr;
}
VenueConfigBase* Mall::GetIdleShopConfigById(const std::string& id) const {
    return _config ? _config->GetIdleShopConfigById(id) : nullptr;
}

// Only the part before the first slash counts. Without a slash, find returns npos and substr keeps
// the whole path, so a plain shop id works too.
MallShop* Mall::GetShopByPath(const std::string& path) const { return GetShopById(path.substr(0, path.find('/'))); }

// A path without a slash names one of the mall's own sites; otherwise the first part names the
// shop and the rest is the site id within it. An unknown shop gives null.
MallConstructionSite* Mall::GetConstructionSiteByPath(const std::string& path) const {
    const size_t slash = path.find('/');
    if (slash == std::string::npos) return GetConstructionSiteById(path);
    MallShop* shop = GetShopById(path.substr(0, slash));
    return shop ? shop->GetConstructionSiteById(path.substr(slash + 1)) : nullptr;
}

// Shops are tried first, so a shop wins over an idle shop with the same id. Idle shops are matched
// on the whole path, and "InfoDesk" yields the game manager itself, so callers must not assume
// that the result is a venue.
Component* Mall::GetUpgradableByPath(const std::string& path) const {
    if (MallShop* shop = GetShopByPath(path)) return shop;
    if (MallIdleShop* idle = GetIdleShopById(path)) return idle;
    if (path == "InfoDesk") return GameManager::Instance();
    return nullptr;
}

// Only a box collider on the shop's own object is considered, and shops without one are never
// found. Where boxes overlap, the first shop in the list wins.
MallShop* Mall::GetShopByPosition(Vec3 point) const {
    for (const Ref<MallShop>& r : _shops) {
        MallShop* shop = r.get();
        if (!shop) continue;
        if (BoxCollider* box = shop->GetComponent<BoxCollider>(); box && box->bounds().Contains(point)) return shop;
    }
    return nullptr;
}

// Null for an index out of range and also for a list entry that points to nothing.
Transform* Mall::GetSpawnPoint(int index) const {
    if (index < 0 || index >= SpawnPointCount()) return nullptr;
    return _playerSpawnPoints[static_cast<size_t>(index)].get();
}

// Iterates over a copy, since a shop added to _shops during these calls could invalidate the
// loop's iterators.
void Mall::FillAllShelves(bool randomize) {
    for (const Ref<MallShop>& r : std::vector<Ref<MallShop>>(_shops))
        if (MallShop* s = r.get()) s->FillAllShelves(randomize);
}

// Every live shop is handed the same callback. Dead Refs are dropped first, so a list holding
// nothing else counts as empty and the callback runs at once instead of being lost.
void Mall::RandomizeShops(std::function<void()> callback) {
    std::vector<Ref<MallShop>> shops = _shops;
    std::erase_if(shops, [](const Ref<MallShop>& r) { return !r; });
    if (shops.empty()) {
        if (callback) callback();
        return;
    }
    for (const Ref<MallShop>& r : shops)
        if (MallShop* s = r.get()) s->RandomizeShop(callback);
}

void Mall::ToggleCustomerRushParticles(bool on) {
    for (const Ref<MallShop>& r : std::vector<Ref<MallShop>>(_shops))
        if (MallShop* s = r.get()) s->ToggleWalkingParticlesOnCustomers(on);
}

void Mall::SetVIPDay() {
    for (const Ref<MallShop>& r : std::vector<Ref<MallShop>>(_shops))
        if (MallShop* s = r.get()) s->SetAllCustomersVIP();
}

// This save loop and the two below walk the live lists, not copies, so SaveState must not cause
// entries to be added or removed.
void Mall::SaveConstructionSites() {
    for (const Ref<MallConstructionSite>& r : _constructionSites)
        if (MallConstructionSite* s = r.get()) s->SaveState();
}

void Mall::SaveIdleShopStates() {
    for (const Ref<MallIdleShop>& r : _idleShops)
        if (MallIdleShop* s = r.get()) s->SaveState();
}

void Mall::SaveShopStates() {
    for (const Ref<MallShop>& r : _shops)
        if (MallShop* s = r.get()) s->SaveState();
}

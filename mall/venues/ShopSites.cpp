// The venue's own construction sites and the stations they build: finding them, showing them when
// their prerequisites and tutorial steps are met, and taking in what a finished building brings.
#include "core/floors/Mall.h"
#include <algorithm>

#include "core/gamemanager/GameManager.h"
#include "core/utils/Extension.h"
#include "core/utils/ShuffleIList.h"
#include "items/DropZone.h"
#include "items/PropPool.h"
#include "items/ResourceDispenser.h"
#include "items/Shelf.h"
#include "items/SupplyZone.h"
#include "mall/sites/ContructionSite.h"
#include "mall/venues/Shop.h"
#include "mall/venues/gym/WorkoutZone.h"
#include "mall/venues/spa/SpaTherapyZone.h"
#include "mall/venues/VenueSeams.h"
#include "platform/navigation/NavMeshSurface.h"

using namespace engine;

namespace {

// Compares the raw pointer behind each Ref, so a component just found in the hierarchy can be
// checked against a stored list. The callers test with it before they append, which keeps those
// lists free of duplicates.
template <class T>
bool Holds(const std::vector<Ref<T>>& list, const T* item) {
    return std::any_of(list.begin(), list.end(), [&](const Ref<T>& r) { return r.get() == item; });
}

}  // namespace

// A null kind or one already listed is dropped here, so callers need not check, and the prop pool
// is told about a kind only when it enters the list.
void Shop::AddAvailableResource(const ResourceConfigPtr& kind) {
    if (!kind || std::ranges::find(_availableResources, kind) != _availableResources.end()) return;
    _availableResources.push_back(kind);
    PropPool::AddNewProp(kind, -1);
}

// Can be entered again while it runs: Initialize may report a finished site, OnSiteCompleted then
// passes the building to CheckConstructedBuilding, and a building with an Extension comes back
// here with its own transform. The local lists hold just what this call added, so nothing is
// subscribed or initialized twice.
void Shop::CheckConstructionSites(Transform& parent) {
    std::vector<ContructionSite*> found;
    for (ContructionSite* site : parent.gameObject().GetComponentsInChildren<ContructionSite>(true))
        if (!Holds(_constructionSites, site)) {
            _constructionSites.emplace_back(site);
            found.push_back(site);
        }
    std::vector<SupplyZone*> foundSupplies;
    for (SupplyZone* zone : parent.gameObject().GetComponentsInChildren<SupplyZone>(true))
        if (!Holds(_supplyPoints, zone)) {
            _supplyPoints.emplace_back(zone);
            foundSupplies.push_back(zone);
        }
    // With supplies shown, the kinds of all known zones are offered. With supplies hidden, only
    // the newly found zones are switched off, so a zone that an earlier station revealed stays on
    // when an extension brings more.
    if (!_hideSupplies) {
        for (const Ref<SupplyZone>& zone : _supplyPoints)
            if (zone) AddAvailableResource(zone->AvailableResource());
    } else {
        for (SupplyZone* zone : foundSupplies) zone->Toggle(false);
    }

    // Walks the local list, not _constructionSites, because a nested call may append to the member
    // and invalidate its iterators.
    for (ContructionSite* site : found) {
        // Subscribed before set-up: a site built earlier reports its completion from Initialize.
        Listen(site->ConstructionCompleted, [this](MallConstructionSite& s, GameObject* building, bool inPlay) {
            if (auto* own = dynamic_cast<ContructionSite*>(&s)) OnSiteCompleted(*own, building, inPlay);
        });
        // Initialize can run the completion handlers, so the site is reached through the guard
        // afterwards. A site that is already constructed by then gets no animation subscription.
        Ref<ContructionSite> guard(site);
        site->Initialize(StorageKey());
        if (guard && !guard->Constructed())
            Listen(guard->ConstructionAnimationCompleted,
                   [this](ContructionSite& s, GameObject*) { OnSiteAnimationCompleted(s); });
    }
}

// Counts the prerequisites found among the constructed ids and needs them all: with A and B
// required and A and C built, met is 1 of 2 and the site stays closed. An empty list gives 0 of 0,
// which passes.
bool Shop::SitePrerequisitesMet(const ContructionSite& site) const {
    GameManager* gm = GameManager::Instance();
    if ((gm && gm->DebugMode()) || !GameManager::UseConstructionDependencies()) return true;
    size_t met = 0;
    for (const std::string& id : site.Prerequisites())
        if (std::ranges::find(_constructedSiteIds, id) != _constructedSiteIds.end()) ++met;
    return met == site.Prerequisites().size();
}

// Loops over a copy, so _constructionSites may change while sites are toggled. Constructed sites
// are skipped and keep their state; an unbuilt one is also switched off again if its conditions no
// longer hold.
void Shop::ToggleAllConstructionSites() {
    for (const Ref<ContructionSite>& r : std::vector<Ref<ContructionSite>>(_constructionSites)) {
        ContructionSite* site = r.get();
        if (!site || site->Constructed()) continue;
        site->Toggle(SitePrerequisitesMet(*site) && Mall::CheckTutorialSteps(*site));
    }
}

// The order matters: the id is recorded first, so that sites depending on this one can open in the
// same call, and the venue's own event comes last, so its listeners find the building's zones
// already registered. The id is stored once even if it is reported again. With inPlayTime false
// the other sites are not re-evaluated here.
void Shop::OnSiteCompleted(ContructionSite& site, GameObject* building, bool inPlayTime) {
    site.ConstructionCompleted.Remove(this);
    if (std::ranges::find(_constructedSiteIds, site.Id()) == _constructedSiteIds.end())
        _constructedSiteIds.push_back(site.Id());
    if (inPlayTime) ToggleAllConstructionSites();
    CheckConstructedBuilding(building, inPlayTime);
    ConstructionCompleted.Invoke(*this, site, inPlayTime);
}

// Runs once per subscription, since it removes itself first. Obstacles are marked before the mesh
// update is requested, and without a surface or mesh data the marking is all that happens.
void Shop::OnSiteAnimationCompleted(ContructionSite& site) {
    site.ConstructionAnimationCompleted.Remove(this);
    MarkObstacles();
    // Not waited for: the new station carves its obstacle once the update is in place.
    if (NavMeshSurface* surface = _navMeshSurface.get(); surface && _shopNavMeshData)
        surface->UpdateNavMesh(_shopNavMeshData);
}

// Takes over what a finished building carries; a null building is ignored. Supplies come first,
// then drop zones, nested sites, upgrade areas and the idle shop.
void Shop::CheckConstructedBuilding(GameObject* building, bool /*inPlayTime*/) {
    if (!building) return;
    // While supplies are hidden, a station's needs decide which supply zones appear: each kind
    // used by a shelf, workout spot or therapy place is revealed.
    if (_hideSupplies) {
        for (Shelf* shelf : building->GetComponentsInChildren<Shelf>(true))
            if (ResourceDispenser* dispenser = shelf->Dispenser()) RevealSupplyZone(dispenser->Resource());
        // A workout spot or a therapy place is the building itself; a station needing nothing reveals nothing.
        if (WorkoutZone* spot = building->GetComponent<WorkoutZone>(); spot && spot->Resource())
            RevealSupplyZone(spot->Resource());
        if (SpaTherapyZone* place = building->GetComponent<SpaTherapyZone>(); place && place->ForceResourceRequirement())
            RevealSupplyZone(place->ForceResourceRequirement());
    }

    bool newZone = false;
    for (DropZone* zone : building->GetComponentsInChildren<DropZone>(true))
        if (!Holds(_dropPoints, zone)) {
            _dropPoints.emplace_back(zone);
            newZone = true;
        }
    // Shuffles the whole list, not just the new zones, so no code may rely on build order or keep
    // an index into _dropPoints. Without a new zone the order stays.
    if (newZone) ShuffleIList::Shuffle(_dropPoints);

    if (building->GetComponent<Extension>()) CheckConstructionSites(building->transform());

    for (IShopUpgradeArea* area : building->GetComponentsInChildren<IShopUpgradeArea>(true))
        if (area->UITriggerOn()) Listen(area->Triggered(), [this] { OpenUpgradeUI(); });

    if (MallIdleShop* idle = building->GetComponent<MallIdleShop>()) {
        if (!Holds(_idleShops, idle)) _idleShops.emplace_back(idle);
        idle->Setup();
    }
}

// Switches on every zone of the kind, not just the first, and offers the kind even when no zone
// matches.
void Shop::RevealSupplyZone(const ResourceConfigPtr& kind) {
    for (const Ref<SupplyZone>& zone : _supplyPoints)
        if (zone && zone->AvailableResource() == kind) zone->Toggle(true);
    AddAvailableResource(kind);
}

void Shop::HideAllSupplies() {
    for (const Ref<SupplyZone>& zone : _supplyPoints) {
        if (!zone) continue;
        // The kind is copied before the toggle and leaves the offered list only if Toggle(false)
        // returns true. A second zone of the same kind then finds nothing to erase, which is
        // harmless.
        const ResourceConfigPtr kind = zone->AvailableResource();
        if (zone->Toggle(false)) std::erase(_availableResources, kind);
    }
}

// The first match in list order wins, whether or not that zone is switched on.
SupplyZone* Shop::GetSupplyZoneForResource(const ResourceConfig* kind) const {
    for (const Ref<SupplyZone>& zone : _supplyPoints)
        if (zone && zone->AvailableResource().get() == kind) return zone.get();
    return nullptr;
}

// Gives a snapshot of raw pointers in the current list order; ask again rather than keep it, as
// jobs and zones change.
std::vector<DropZone*> Shop::GetAvailableDropZones() const {
    std::vector<DropZone*> out;
    for (const Ref<DropZone>& zone : _dropPoints)
        if (zone && zone->HasJobs()) out.push_back(zone.get());
    return out;
}

// Looks at the recorded ids alone, without the debug and configuration bypass of
// SitePrerequisitesMet.
bool Shop::CheckDependency(const std::string& siteId) const {
    return std::ranges::find(_constructedSiteIds, siteId) != _constructedSiteIds.end();
}

// Finds any registered site, built or not; an unknown id gives null.
MallConstructionSite* Shop::GetConstructionSiteById(const std::string& id) const {
    for (const Ref<ContructionSite>& site : _constructionSites)
        if (site && site->Id() == id) return site.get();
    return nullptr;
}

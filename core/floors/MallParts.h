#pragma once
// What a floor's mall asks of the parts it finds among its children: venues, construction sites, idle
// cash boxes and the info desk. The venue kinds, sites and boxes of the mall simulation derive from these
// bases (Shop from MallShop, ContructionSite from MallConstructionSite, IdleShop from MallIdleShop, InfoDesk
// from MallInfoDesk), so the mall can set them up, save them and answer lookups without knowing them.
#include <functional>
#include <set>
#include <string>

#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"

namespace engine {
class GameObject;
}

class MallConstructionSite : public engine::Component {
public:
    // (site, the building object, completed in play)
    engine::Event<MallConstructionSite&, engine::GameObject*, bool> ConstructionCompleted;

    virtual const std::string& Id() const = 0;
    // Set-up by the owner when its floor starts; a site built earlier reports its completion here.
    virtual void Initialize(const std::string& ownerStorageKey) = 0;
    virtual void Toggle(bool on) = 0;
    virtual bool Toggled() const = 0;      // currently shown
    virtual bool Constructed() const = 0;  // built
    virtual bool CameraZoomOnReveal() const = 0;
    // Where the camera looks when the site is revealed (its label's position).
    virtual engine::Vec3 IndicatorPosition() const = 0;
    // Site ids ("venueId/siteId" for a venue's site) that must be built first.
    virtual const std::set<std::string>& Prerequisites() const = 0;
    // Tutorial step names that must be finished first.
    virtual const std::set<std::string>& TutorialStepReqs() const = 0;
    virtual void SaveState() = 0;
};

class MallShop : public engine::Component {
public:
    // (venue, the venue's own site, completed in play): raised after one of the venue's sites completes.
    engine::Event<MallShop&, MallConstructionSite&, bool> ConstructionCompleted;

    virtual const std::string& Id() const = 0;
    // Runs once; later calls do nothing.
    virtual void SetupShop() = 0;
    // Fills the shelves at random and calls back when done.
    virtual void RandomizeShop(std::function<void()> finishCallback) = 0;
    // Markets fill every shelf; other venues do nothing.
    virtual void FillAllShelves(bool randomize) = 0;
    virtual int CustomerCount() const = 0;
    virtual void SetAllCustomersVIP() = 0;
    virtual void ToggleWalkingParticlesOnCustomers(bool on) = 0;
    // Whether the venue's own site of that id is built.
    virtual bool CheckDependency(const std::string& siteId) const = 0;
    virtual MallConstructionSite* GetConstructionSiteById(const std::string& id) const = 0;
    virtual void ToggleAllConstructionSites() = 0;
    virtual void SaveState() = 0;
    // What the venue's workers get from its upgrades: walking speed and carrying capacity.
    virtual float WorkerSpeed() const { return 0.f; }
    virtual int WorkerStack() const { return 0; }
};

class MallIdleShop : public engine::Component {
public:
    virtual const std::string& Id() const = 0;
    virtual void Setup() = 0;
    virtual void SaveState() = 0;
};

// The player's upgrade desk of a floor; the mall only keeps it.
class MallInfoDesk : public engine::Component {};

// The tutorial, as a floor's mall follows it (implemented by the tutorial component beside the game
// manager's link to it).
class IMallTutorial {
public:
    virtual ~IMallTutorial() = default;
    virtual bool IsTutorialStepFinished(const std::string& stepId) const = 0;
    // Raised with the step's name once per step that finishes.
    virtual engine::Event<std::string>& TutorialStepCompleted() = 0;
};

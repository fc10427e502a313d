/*
 * The doubles hold their state in public fields: a test sets the inputs, the code under test calls
 * the overrides, and the test reads back call counts and the values last passed in. A site reports
 * completion through ConstructionCompleted, either from Initialize when it is already built or
 * from Build when a test completes it. A shop answers questions about its sites from lists that
 * the test fills by hand. Ids come from the scene JSON through the registration at the end.
 */
#pragma once
// Stand-ins for the venues, sites and idle boxes a mall finds among its children, registered so that
// floor scenes in the tests can hold them.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/floors/MallParts.h"
#include "platform/runtime/Serialize.h"

namespace floors_test {

struct TestSite : MallConstructionSite {
    std::string id;
    std::set<std::string> prerequisites;
    std::set<std::string> tutorialSteps;
    bool built = false;
    bool shown = true;
    bool zoomOnReveal = false;
    std::string owner;
    int saves = 0;
    int toggles = 0;

    const std::string& Id() const override { return id; }
    // The event fires before this returns, so a listener must subscribe first or it misses the
    // completion of a site built earlier. That report carries a null building and false for
    // inPlay.
    void Initialize(const std::string& ownerStorageKey) override {
        owner = ownerStorageKey;
        // A site built earlier reports its completion at set-up.
        if (built) ConstructionCompleted.Invoke(*this, nullptr, false);
    }
    void Toggle(bool on) override {
        shown = on;
        ++toggles;
    }
    bool Toggled() const override { return shown; }
    bool Constructed() const override { return built; }
    bool CameraZoomOnReveal() const override { return zoomOnReveal; }
    engine::Vec3 IndicatorPosition() const override { return transform().position(); }
    const std::set<std::string>& Prerequisites() const override { return prerequisites; }
    const std::set<std::string>& TutorialStepReqs() const override { return tutorialSteps; }
    void SaveState() override { ++saves; }
    // Completes the site as a player's payment would.
    void Build(engine::GameObject* building, bool inPlay) {
        // Set before the event goes out, so a listener that asks Constructed() from its handler
        // already gets true.
        built = true;
        ConstructionCompleted.Invoke(*this, building, inPlay);
    }
};

struct TestShop : MallShop {
    std::string id;
    int customers = 0;
    int setups = 0;
    int saves = 0;
    int filled = 0;
    bool vipDay = false;
    bool rushParticles = false;
    int siteToggles = 0;
    // Separate from the sites list and from TestSite::built: building a site does not add its id
    // here, so a test that needs CheckDependency to pass inserts the id itself.
    std::set<std::string> builtSites;
    std::vector<TestSite*> sites;

    const std::string& Id() const override { return id; }
    void SetupShop() override { ++setups; }
    // Calls done before returning, so a caller sees the shop finished within the same call; an
    // empty callback is skipped.
    void RandomizeShop(std::function<void()> done) override {
        if (done) done();
    }
    void FillAllShelves(bool) override { ++filled; }
    int CustomerCount() const override { return customers; }
    void SetAllCustomersVIP() override { vipDay = true; }
    void ToggleWalkingParticlesOnCustomers(bool on) override { rushParticles = on; }
    bool CheckDependency(const std::string& siteId) const override { return builtSites.contains(siteId); }
    MallConstructionSite* GetConstructionSiteById(const std::string& siteId) const override {
        // The first match wins if two sites share an id, and an unknown id gives null.
        for (TestSite* s : sites)
            if (s->id == siteId) return s;
        return nullptr;
    }
    void ToggleAllConstructionSites() override { ++siteToggles; }
    void SaveState() override { ++saves; }
};

struct TestIdleShop : MallIdleShop {
    std::string id;
    int setups = 0;
    int saves = 0;
    const std::string& Id() const override { return id; }
    void Setup() override { ++setups; }
    void SaveState() override { ++saves; }
};

// The variable is inline, so the types are registered once per program however many test sources
// include this header. Fields not listed here cannot be set from scene JSON and keep their C++
// defaults.
inline const bool kRegistered = [] {
    engine::RegisterComponent<TestShop, engine::Component>("TestShop", [](auto& t) {
        t.field("id", &TestShop::id);
        t.field("customers", &TestShop::customers);
    });
    engine::RegisterComponent<TestSite, engine::Component>("TestSite", [](auto& t) { t.field("id", &TestSite::id); });
    engine::RegisterComponent<TestIdleShop, engine::Component>("TestIdleShop",
                                                               [](auto& t) { t.field("id", &TestIdleShop::id); });
    return true;
}();

}  // namespace floors_test

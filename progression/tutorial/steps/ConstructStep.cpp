/*
 * Resolves a venue in the current mall and a list of its sites, then completes as soon as one of
 * them reports its construction animation finished. One site is the main one: it shakes, gets the
 * arrows and is the last stop of the camera tour, and if it is already constructed at the start
 * the step completes at once. The end is driven by the sites' events and not by a check per frame.
 */
#include "progression/tutorial/steps/ConstructStep.h"

#include <sstream>

#include "core/gamemanager/GameManager.h"
#include "mall/sites/ContructionSite.h"
#include "mall/venues/Shop.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Transform.h"

using namespace engine;

namespace {
const bool constructStepRegistered = RegisterComponent<ConstructStep, TutorialStep>("ConstructStep", [](auto& t) {
    t.field("_siteID", &ConstructStep::_siteID);
    t.field("_sitesToReveal", &ConstructStep::_sitesToReveal);
    t.field("_shopPath", &ConstructStep::_shopPath);
    t.field("_cameraPan", &ConstructStep::_cameraPan);
    t.field("_mainSiteIndex", &ConstructStep::_mainSiteIndex);
    t.field("_stopRegularCustomerSpawn", &ConstructStep::_stopRegularCustomerSpawn);
    t.field("_lockCameraAfter", &ConstructStep::_lockCameraAfter);
});
}  // namespace

void ConstructStep::StartStep() {
    // Cleared first so that a start that fails below is not taken by TargetsLost for targets that
    // were found and then destroyed.
    _hadTargets = false;
    _shop.reset(FindShop(_shopPath, true));
    Shop* shop = StartAtVenue(_shop.get(), _shopPath, _stopRegularCustomerSpawn);
    if (!shop) return;
    _sites.clear();
    std::stringstream ids(_siteID);
    // Ids that match no site are dropped, so _mainSiteIndex counts the sites found and not the ids
    // written: with "a;b;c" and no site b, index 1 is c.
    for (std::string id; std::getline(ids, id, ';');)
        if (auto* site = dynamic_cast<ContructionSite*>(shop->GetConstructionSiteById(id))) _sites.emplace_back(site);
    if (_sites.empty()) {
        FailStep("no site " + _siteID + " in " + _shopPath);
        return;
    }
    int index = _mainSiteIndex;
    if (index < 0 || index >= static_cast<int>(_sites.size())) {
        Log::Warning(Format::Compose("[TUTORIAL] {0}: main site index {1} is outside the {2} sites; using 0",
                                     gameObject().name(), index, static_cast<int>(_sites.size())));
        index = 0;
    }
    _mainSite = _sites[static_cast<size_t>(index)];
    _hadTargets = true;
    _mainSite->ShakeForTutorial();
    if (_mainSite->Constructed()) {
        _completed = true;
        return;
    }
    Reminder();
    Ref<ConstructStep> self(this);
    for (const Ref<ContructionSite>& site : _sites)
        _connections.push_back(site->ConstructionAnimationCompleted.Add([self](ContructionSite&, GameObject*) {
            if (ConstructStep* s = self.get()) s->OnSiteBuilt();
        }));
}

void ConstructStep::OnSiteBuilt() {
    // The first finished site ends the step, so the subscriptions to the others go too.
    Disconnect();
    _completed = true;
}

// StartStep uses this for the first pointing as well, so a later reminder repeats the same arrows
// and camera tour.
void ConstructStep::Reminder() {
    ContructionSite* main = _mainSite.get();
    if (!main) return;
    // A site without a label canvas is pointed at where it stands.
    const Vec3 at = main->IndicatorPosition();
    PointArrows(at);
    ToggleArrows(true);
    GameManager* gm = GameManager::Instance();
    Shop* shop = _shop.get();
    if (!_cameraPan || !gm || !shop) return;
    bool first = true;
    for (const std::string& id : _sitesToReveal) {
        auto* site = dynamic_cast<ContructionSite*>(shop->GetConstructionSiteById(id));
        if (!site) continue;
        gm->CameraCheckout(site->IndicatorPosition(), first ? 1.f : 0.f, 1.f);
        first = false;
    }
    // If no site to reveal was found, first is still true and the main site becomes the opening
    // stop, with 1 instead of 0 as its second argument.
    gm->CameraCheckout(at, first ? 1.f : 0.f, 1.f);
}

void ConstructStep::Disconnect() {
    for (Connection& c : _connections) c.Disconnect();
    _connections.clear();
}

void ConstructStep::ResetStep() {
    TutorialStep::ResetStep();
    // Drops the old subscriptions, since StartStep appends to _connections without clearing it.
    Disconnect();
    _sites.clear();
    _mainSite.reset();
    _hadTargets = false;
}

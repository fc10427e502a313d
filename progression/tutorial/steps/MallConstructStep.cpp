/*
 * Finds one site by id in floor 0's mall and completes when its construction animation ends, or at
 * once if it is already constructed. Reminder does the pointing, at the start and on later calls,
 * and TargetsLost relies on _hadSite, which StartStep sets and ResetStep clears.
 */
#include "progression/tutorial/steps/MallConstructStep.h"

#include "core/floors/Mall.h"
#include "core/gamemanager/GameManager.h"
#include "mall/sites/ContructionSite.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Transform.h"

using namespace engine;

namespace {
const bool mallConstructStepRegistered = RegisterComponent<MallConstructStep, TutorialStep>("MallConstructStep", [](auto& t) {
    t.field("_siteID", &MallConstructStep::_siteID);
    t.field("_sitesToReveal", &MallConstructStep::_sitesToReveal);
    t.field("_cameraPan", &MallConstructStep::_cameraPan);
});
}  // namespace

void MallConstructStep::StartStep() {
    Mall* mall = ReadyInitialMall();
    _site.reset(mall ? dynamic_cast<ContructionSite*>(mall->GetConstructionSiteById(_siteID)) : nullptr);
    // Tells a site that was found and later destroyed from one that was never there.
    _hadSite = _site;
    if (!_site) {
        FailStep("no mall site " + _siteID);
        return;
    }
    if (_site->Constructed()) {
        _completed = true;
        return;
    }
    // Comes after the Constructed test, so a site already built gets neither arrows nor a camera
    // visit.
    Reminder();
    Ref<MallConstructStep> self(this);
    _built = _site->ConstructionAnimationCompleted.Add([self](ContructionSite&, GameObject*) {
        if (MallConstructStep* s = self.get()) {
            // Reached only through a live Ref, since _built is a member of the step.
            s->_built.Disconnect();
            s->_completed = true;
        }
    });
}

void MallConstructStep::Reminder() {
    ContructionSite* site = _site.get();
    if (!site) return;
    // A site without a label canvas is pointed at where it stands.
    const Vec3 at = site->IndicatorPosition();
    PointArrows(at);
    ToggleArrows(true);
    GameManager* gm = GameManager::Instance();
    Mall* mall = ReadyInitialMall();
    if (!_cameraPan || !gm || !mall) return;
    // These sites are looked up by path, unlike the step's own, and ones not found are passed
    // over; the tour ends at the main site.
    for (const std::string& path : _sitesToReveal)
        if (auto* other = dynamic_cast<ContructionSite*>(mall->GetConstructionSiteByPath(path)))
            gm->CameraCheckout(other->IndicatorPosition(), 0, 1.f);
    gm->CameraCheckout(at, 0, 1.f);
}

bool MallConstructStep::TargetsThere() const {
    Mall* mall = ReadyInitialMall();
    return mall && mall->GetConstructionSiteById(_siteID);
}

void MallConstructStep::ResetStep() {
    TutorialStep::ResetStep();
    _built.Disconnect();
    _site.reset();
    _hadSite = false;
}

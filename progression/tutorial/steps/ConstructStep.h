#pragma once
// Build one of a venue's construction sites: the arrows point at the main site's price indicator and
// the step ends when any of the listed sites finishes its construction animation.
#include <string>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"
#include "progression/tutorial/TutorialStep.h"

class ContructionSite;
class Shop;

class ConstructStep : public TutorialStep {
public:
    std::string _siteID;  // site ids joined by ";"
    std::vector<std::string> _sitesToReveal;
    std::string _shopPath;
    bool _cameraPan = false;
    int _mainSiteIndex = 0;
    bool _stopRegularCustomerSpawn = false;
    bool _lockCameraAfter = false;

    void StartStep() override;
    void Reminder() override;
    bool TargetsLost() const override { return _hadTargets && (!_shop || !_mainSite); }
    void ResetStep() override;
    bool TargetsThere() const override { return VenueThere(_shopPath, true); }

    ContructionSite* MainSite() const { return _mainSite.get(); }

private:
    void OnSiteBuilt();
    void Disconnect();

    engine::Ref<Shop> _shop;
    engine::Ref<ContructionSite> _mainSite;
    std::vector<engine::Ref<ContructionSite>> _sites;
    std::vector<engine::Connection> _connections;
    bool _hadTargets = false;
};

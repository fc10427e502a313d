/*
 * Declares a step that is tied to a single site, found by id and watched through one event
 * connection; the further sites only serve as camera stops.
 */
#pragma once
// Build a mall-level construction site of floor 0 (a corridor, say).
#include <string>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"
#include "progression/tutorial/TutorialStep.h"

class ContructionSite;

class MallConstructStep : public TutorialStep {
public:
    std::string _siteID;
    std::vector<std::string> _sitesToReveal;  // site paths
    bool _cameraPan = false;

    void StartStep() override;
    void Reminder() override;
    // False after a failed start too, because _hadSite is then false.
    bool TargetsLost() const override { return _hadSite && !_site; }
    void ResetStep() override;
    bool TargetsThere() const override;

private:
    engine::Ref<ContructionSite> _site;
    engine::Connection _built;
    bool _hadSite = false;
};

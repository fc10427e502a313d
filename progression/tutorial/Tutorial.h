#pragma once
// The tutorial runner: takes its steps from the scene (its own object and active descendants), skips
// those finished in earlier launches, runs the others one at a time, reports each finished step to
// analytics and to the venues waiting for it, and keeps the finished set under "fnshd_tuts".
#include <set>
#include <string>
#include <vector>

#include "core/floors/MallParts.h"
#include "core/gamemanager/GameManagerLinks.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"

class TutorialStep;

class Tutorial : public engine::Component, public IManagedTutorial, public IMallTutorial {
public:
    static constexpr const char* FinishedTutorialStepsKey = "fnshd_tuts";

    engine::Event<std::string> TutorialStepCompletedEvent;

    void Initialize(bool debug) override;
    void StartTutorial(float delay) override;
    void SaveSteps() override;
    bool TutorialComplete() const override { return _complete; }
    bool IsTutorialStepFinished(const std::string& stepID) const override { return _finishedLookup.contains(stepID); }
    engine::Event<std::string>& TutorialStepCompleted() override { return TutorialStepCompletedEvent; }

    bool Complete() const { return _complete; }
    TutorialStep* CurrentStep() const { return _currentStep.get(); }
    const std::vector<engine::Ref<TutorialStep>>& Steps() const { return _tutorialSteps; }
    // The finished names in the stored form: each followed by ";".
    std::string FinishedText() const;
    size_t FinishedCount() const { return _finishedSteps.size(); }
    const std::vector<std::string>& FinishedSteps() const { return _finishedSteps; }

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine Run(float delay);
    void SubscribeReminders();
    void OnInterstitialClosed();
    void FinishStep(TutorialStep& step, size_t index, double startedAt);
    std::string EventName(size_t index) const;
    // Adds a name once, after those already there.
    void MarkFinished(const std::string& name);

    std::vector<engine::Ref<TutorialStep>> _tutorialSteps;
    // The finished names in the order they finished (stored names first, as stored), and a lookup.
    std::vector<std::string> _finishedSteps;
    std::set<std::string> _finishedLookup;
    engine::Ref<TutorialStep> _currentStep;
    bool _complete = false;
    engine::Connection _reminderConnection;
    engine::RoutineHandle _running;
};

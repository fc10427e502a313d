#pragma once
// A game manager over the three test floors with one tutorial whose steps are scripted test steps; the
// manager selects, initializes and starts it as a real launch does (remote "ShowTutorial" on).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "progression/tutorial/Tutorial.h"
#include "progression/tutorial/TutorialStep.h"
#include "tests/core/floors/FloorsFixture.h"

namespace tutorial_test {

// Counts the runner's calls; completes when told, or inside its start. Given a venue, it looks it up in
// the current mall when it starts, as a build step does, and fails when it finds none. `there` false
// stands for targets still on their way; `missingPart` for a venue there without what the step needs in it.
struct ScriptedStep : TutorialStep {
    int starts = 0, updates = 0, reminders = 0, exits = 0, resets = 0;
    bool completeOnStart = false;
    bool lost = false;
    bool there = true;
    bool missingPart = false;
    std::string venue;
    engine::Ref<MallShop> found;

    static MallShop* Lookup(const std::string& path) {
        GameManager* gm = GameManager::Instance();
        Mall* mall = gm ? gm->CurrentMall() : nullptr;
        return mall ? mall->GetShopByPath(path) : nullptr;
    }
    void StartStep() override {
        ++starts;
        if (!venue.empty()) {
            found.reset(Lookup(venue));
            if (!found) FailStep("no venue " + venue);
        }
        if (missingPart) FailStep("nothing to point at in " + venue);
        if (completeOnStart) _completed = true;
    }
    void UpdateStep() override { ++updates; }
    void Reminder() override { ++reminders; }
    void ExitStep() override {
        ++exits;
        TutorialStep::ExitStep();
    }
    bool TargetsLost() const override { return lost || (!venue.empty() && !found); }
    bool TargetsThere() const override { return there && (venue.empty() || Lookup(venue)); }
    void ResetStep() override {
        ++resets;
        lost = false;
        found.reset();
        TutorialStep::ResetStep();
    }
    void Finish() { _completed = true; }
};

inline const bool kRegistered = engine::RegisterComponent<ScriptedStep, TutorialStep>("ScriptedStep");

class TutorialTest : public floors_test::FloorsTest {
protected:
    // Builds the tutorial with one scripted step per name and starts the game with it as every variant.
    void Launch(const std::vector<std::string>& names, std::map<std::string, std::string> remote = {}) {
        remote.emplace("ShowTutorial", "true");
        MakeTutorial();
        for (const std::string& name : names)
            steps.push_back(world.CreateObject(name, &tutorialObject->transform())->AddComponent<ScriptedStep>());
        arrow = world.CreateObject("Arrow");
        Start(std::move(remote), [this](GameManager& m) {
            m._tutorialControllers = {engine::Ref<engine::GameObject>(tutorialObject), engine::Ref<engine::GameObject>(tutorialObject),
                                      engine::Ref<engine::GameObject>(tutorialObject)};
            m._tutorialArrow.reset(&arrow->transform());
        });
    }
    void MakeTutorial() {
        if (tutorialObject) return;
        tutorialObject = world.CreateObject("Tutorial0");
        tutorial = tutorialObject->AddComponent<Tutorial>();
    }
    // A step of a real kind, placed under the tutorial before Launch.
    template <class T>
    T* AddStep(const std::string& name) {
        MakeTutorial();
        return world.CreateObject(name, &tutorialObject->transform())->template AddComponent<T>();
    }
    std::vector<std::string> TutorialEvents() const {
        std::vector<std::string> out;
        for (const auto& e : analytics->events)
            if (e.EventId.find("TutorialStep") != std::string::npos) out.push_back(e.EventId);
        return out;
    }
    std::string Param(const std::string& eventId, const std::string& key) const {
        for (const auto& e : analytics->events)
            if (e.EventId == eventId && e.Parameters)
                for (const auto& [k, v] : *e.Parameters)
                    if (k == key) return v;
        return "";
    }

    engine::GameObject* tutorialObject = nullptr;
    Tutorial* tutorial = nullptr;
    std::vector<ScriptedStep*> steps;
    engine::GameObject* arrow = nullptr;
};

}  // namespace tutorial_test

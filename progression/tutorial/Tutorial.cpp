/*
 * Runs the tutorial steps of one variant in order as a single coroutine. Initialize has to come
 * before StartTutorial: it collects the steps and the names already finished, and Run then skips
 * those names and drives each remaining step until it completes. Steps are held as weak references
 * and tested again after each wait, because the scene can destroy them in between. A finished step
 * passes through FinishStep, which stores the progress before telling the listeners.
 */
#include "progression/tutorial/Tutorial.h"

#include <cmath>
#include <sstream>

#include "core/gamemanager/GameManager.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/LogExcerpt.h"
#include "platform/runtime/PlayerPrefs.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "progression/tutorial/TutorialStep.h"
#include "services/contracts/IAdManager.h"
#include "services/contracts/IAnalyticsManager.h"
#include "services/contracts/IRemoteConfigManager.h"
#include "services/core/PelkCore.h"
#include "services/core/SessionSeconds.h"

using namespace engine;
using pelk::PelkCore;

namespace {
const bool tutorialRegistered = RegisterComponent<Tutorial, Component>("Tutorial");

// Goes through the manager at each call, so the summary readers below hold no pointer to a variant
// that may be destroyed or replaced.
Tutorial* ActiveTutorial() {
    GameManager* gm = GameManager::Instance();
    GameObject* go = gm ? gm->TutorialController() : nullptr;
    return go ? go->GetComponent<Tutorial>() : nullptr;
}
}  // namespace

void Tutorial::Awake() {
    // Every variant registers the same readers; they read whichever variant the manager selected.
    World& w = world();
    w.SetSummaryValue("tutorial.variant", [] {
        GameManager* gm = GameManager::Instance();
        return ActiveTutorial() && gm ? std::to_string(gm->ActiveTutorialIndex()) : std::string();
    });
    w.SetSummaryValue("tutorial.step", [] {
        Tutorial* t = ActiveTutorial();
        TutorialStep* step = t ? t->CurrentStep() : nullptr;
        return step ? step->gameObject().name() : std::string();
    });
    // Where the arrow stands while it is shown ("x,y,z"), else empty.
    w.SetSummaryValue("tutorial.target", [] {
        GameManager* gm = GameManager::Instance();
        Transform* arrow = gm && ActiveTutorial() ? gm->_tutorialArrow.get() : nullptr;
        if (!arrow || !arrow->gameObject().activeSelf()) return std::string();
        const Vec3 p = arrow->position();
        return Format::FormatFixed(p.x, 2) + "," + Format::FormatFixed(p.y, 2) + "," + Format::FormatFixed(p.z, 2);
    });
    // The player's ground distance to the arrow while it is shown, else empty.
    w.SetSummaryValue("tutorial.distance", [] {
        GameManager* gm = GameManager::Instance();
        Transform* arrow = gm && ActiveTutorial() ? gm->_tutorialArrow.get() : nullptr;
        GameObject* player = gm ? gm->Player() : nullptr;
        if (!arrow || !arrow->gameObject().activeSelf() || !player) return std::string();
        const Vec3 a = arrow->position(), p = player->transform().position();
        // Height is ignored: offsets of 3 in x and 4 in z read "5.00" whatever the difference in
        // y.
        return Format::FormatFixed(std::hypot(a.x - p.x, a.z - p.z), 2);
    });
    w.SetSummaryValue("tutorial.finished", [] {
        Tutorial* t = ActiveTutorial();
        return t ? std::to_string(t->FinishedCount()) : std::string("0");
    });
    w.SetSummaryValue("tutorial.complete", [] {
        Tutorial* t = ActiveTutorial();
        return std::string(t && t->Complete() ? "True" : "False");
    });
}

void Tutorial::OnDestroy() { _reminderConnection.Disconnect(); }

// In debug mode every collected step counts as finished and the stored text is not read. Nothing
// is saved here, but a later SaveSteps would write those names. Steps are identified by object
// name, so renaming a step's object makes it run again for players who had finished it.
void Tutorial::Initialize(bool debug) {
    _complete = false;
    _tutorialSteps.clear();
    for (TutorialStep* step : GetComponentsInChildren<TutorialStep>(false)) _tutorialSteps.emplace_back(step);
    _finishedSteps.clear();
    _finishedLookup.clear();
    if (debug) {
        for (const Ref<TutorialStep>& step : _tutorialSteps)
            if (step) MarkFinished(step->gameObject().name());
        _complete = true;
        return;
    }
    const std::string stored = PlayerPrefs::GetString(FinishedTutorialStepsKey, "");
    Log::Info("TUTSTEP: " + engine::LogExcerpt(stored));
    // "a;b;" gives a and b, and empty pieces are dropped. A step name must not contain ";", or it
    // would come back as two names. Stored names that match no present step are kept and written
    // again at the next save.
    std::stringstream pieces(stored);
    for (std::string piece; std::getline(pieces, piece, ';');)
        if (!piece.empty()) MarkFinished(piece);
}

// The set decides whether the name is new and the vector keeps the order, so the two must only
// grow together.
void Tutorial::MarkFinished(const std::string& name) {
    if (_finishedLookup.insert(name).second) _finishedSteps.push_back(name);
}

// An earlier run is stopped first, so two runs never drive the same steps at once.
void Tutorial::StartTutorial(float delay) {
    StopRoutine(_running);
    _running = StartRoutine(Run(delay));
}

std::string Tutorial::FinishedText() const {
    std::string text;
    for (const std::string& name : _finishedSteps) text += name + ";";
    return text;
}

void Tutorial::SaveSteps() { PlayerPrefs::SetString(FinishedTutorialStepsKey, FinishedText()); }

void Tutorial::SubscribeReminders() {
    // Dropping the old connection first keeps a restarted run from reminding twice per advert.
    _reminderConnection.Disconnect();
    auto* remote = PelkCore::RemoteConfigManager();
    auto* ads = PelkCore::AdManager();
    // Without a remote config the reminders are on; without an ad manager there is nothing to
    // listen to.
    if (!ads || (remote && !remote->GetBool("RemindTutorialsAfterInterstitial", true))) return;
    Ref<Tutorial> self(this);
    _reminderConnection = ads->InterstitialClosed().Add([self](bool) {
        if (Tutorial* t = self.get()) t->OnInterstitialClosed();
    });
}

void Tutorial::OnInterstitialClosed() {
    if (TutorialStep* step = _currentStep.get()) step->Reminder();
}

// The index is the step's place among all collected steps, skipped ones included: variant 1 with
// index 3 gives "NT_TutorialStep3". Inserting or reordering steps therefore changes the event
// names of those after them.
std::string Tutorial::EventName(size_t index) const {
    GameManager* gm = GameManager::Instance();
    const int variant = gm ? gm->ActiveTutorialIndex() : 0;
    const char* prefix = variant == 2 ? "Alt_NT_TutorialStep" : variant == 1 ? "NT_TutorialStep" : "TutorialStep";
    return prefix + std::to_string(index);
}

// The order matters: the name is marked before SaveSteps so that it is in the stored text, and the
// event comes last so that listeners already find the step finished and saved.
void Tutorial::FinishStep(TutorialStep& step, size_t index, double startedAt) {
    const std::string name = step.gameObject().name();
    step.ExitStep();
    MarkFinished(name);
    // Real time since start-up: a wall clock set back mid-step would give a negative duration.
    const double seconds = std::max(0.0, static_cast<double>(Time::realtimeSinceStartup()) - startedAt);
    // Whole seconds rounded up, with a small allowance for float noise: 2.3 becomes 3, while
    // 3.0000001 stays 3.
    const int duration = static_cast<int>(std::ceil(seconds - 1e-6));
    const int time = pelk::WholeSessionSeconds();
    if (auto* analytics = PelkCore::AnalyticsManager())
        analytics->LogEvent(pelk::PelkAnalyticsEvent(
            EventName(index), 0,
            pelk::EventParameters{{"id", name}, {"time", std::to_string(time)}, {"duration", std::to_string(duration)}}));
    Log::Info("Completed tutorial: " + name);
    SaveSteps();
    TutorialStepCompletedEvent.Invoke(name);
}

Routine Tutorial::Run(float delay) {
    auto startDelay = WaitForSecondsRealtime(delay);
    co_await startDelay;
    SubscribeReminders();
    for (size_t i = 0; i < _tutorialSteps.size(); ++i) {
        Ref<TutorialStep> step = _tutorialSteps[i];
        _currentStep = step;
        if (!step) continue;
        const std::string name = step->gameObject().name();
        // Tested when the step's turn comes, so names marked earlier in this run count as well.
        if (_finishedLookup.contains(name)) {
            Log::Info("Skipped " + name);
            continue;
        }
        // The steps find their targets on floor 0: wait until it is the active floor, its mall is set up
        // and what the step looks up is there, as a restart does. A step started before then would fail
        // on a target that was only on its way.
        while (step && !(TutorialStep::ActiveInitialMall() && step->TargetsThere())) {
            if (GameManager* gm = GameManager::Instance()) gm->ToggleTutorialArrows(false);
            auto frame = NextFrame();
            co_await frame;
        }
        if (!step) continue;
        // Comes before the start because the loop below ends at once if Completed is already true.
        step->ResetOutcome();
        step->StartStep();
        // Taken once, after the wait for the floor: the duration leaves that wait out but includes
        // any later interruption and restart.
        const double startedAt = Time::realtimeSinceStartup();
        // Set when floor 0 went away or the step's targets were destroyed: the step starts again once
        // floor 0 is the active floor and what the step looks up is there.
        bool restartDue = false;
        // Limits the hiding to once per interruption; a restart clears it so that the next
        // interruption hides the arrows again.
        bool arrowsHidden = false;
        while (step && !step->Completed()) {
            const bool floorZero = TutorialStep::ActiveInitialMall() != nullptr;
            // Once set, this stays set until the restart: floor 0 coming back is not enough while
            // the targets are still missing, and the step is not updated meanwhile.
            if (!restartDue && (!floorZero || step->TargetsLost())) restartDue = true;
            if (!restartDue) {
                step->UpdateStep();
            } else if (floorZero && step->TargetsThere()) {
                restartDue = false;
                arrowsHidden = false;
                Log::Info("[TUTORIAL] Restart " + name);
                step->ResetStep();
                step->StartStep();
            } else if (!arrowsHidden) {
                if (GameManager* gm = GameManager::Instance()) gm->ToggleTutorialArrows(false);
                arrowsHidden = true;
            }
            // Checked right after the update so that a completed step does not linger for another
            // frame.
            if (step && step->Completed()) break;
            auto frame = NextFrame();
            co_await frame;
        }
        if (!step) continue;
        // A failed step also reports Completed, which is how it left the loop. Its name stays out
        // of the finished set, so a later run tries it again, while this run goes on to the next
        // step.
        if (step->Failed()) {
            // Not reached, so not finished: nothing is stored, reported or raised for it.
            step->ExitStep();
            continue;
        }
        FinishStep(*step, i, startedAt);
    }
    Log::Info("Tutorial complete");
    // Reached only when the run gets through the whole list, not when StartTutorial stops it.
    // Failed steps do not prevent completion.
    _reminderConnection.Disconnect();
    _currentStep.reset();
    _complete = true;
}

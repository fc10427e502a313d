#pragma once
// The base of every tutorial step: the runner starts it, updates it each frame until it reports its
// goal reached, and exits it. A step points the tutorial arrow and the trail at what to do next.
#include <string>

#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"

class Mall;
class Shop;
class InventoryBase;

class TutorialStep : public engine::Component {
public:
    bool Completed() const { return _completed; }

    virtual void StartStep() {}
    virtual void UpdateStep() {}
    virtual void Reminder() {}
    // Hides the arrows, gives the player's movement back and logs "DONE {name}".
    virtual void ExitStep();

    // The venues, sites or popups the step started with have been destroyed (a floor switch, a
    // mini-game visit); the runner then starts the step again once floor 0 is back.
    virtual bool TargetsLost() const { return false; }
    // Whether what the step looks up when it starts (its venue, site or popup) is there now: a step
    // started again after a floor's return waits for it rather than fail on a floor still on its way.
    virtual bool TargetsThere() const { return true; }
    // The step found nothing to point at and ended without reaching its goal; the runner goes on
    // without storing it as finished, so a later launch tries it again.
    bool Failed() const { return _failed; }
    // Clears the outcome of an earlier start.
    void ResetOutcome() {
        _completed = false;
        _failed = false;
    }
    // Drops what a started step holds before it starts again.
    virtual void ResetStep() { ReleaseMovement(); }

    // Floor 0's mall, once it is loaded and set up; the steps resolve their targets there.
    static Mall* ReadyInitialMall();
    // Floor 0's mall while floor 0 is also the active floor: during a switch back to floor 0 its mall is
    // set up a few frames before the floor being left has gone and floor 0 becomes the current one.
    static Mall* ActiveInitialMall();
    static Mall* ReadyCurrentMall();

    bool _completed = false;

protected:
    // A venue by path in floor 0's mall (or the current one); none when it is not there.
    static Shop* FindShop(const std::string& path, bool currentMall = false);
    // What the player carries.
    static InventoryBase* PlayerInventory();
    static engine::Vec3 PlayerPosition();
    // The venue a step starts at: fails the step when it is missing, else pauses its customers if asked.
    Shop* StartAtVenue(Shop* shop, const std::string& path, bool pauseCustomers);
    static void PointArrows(engine::Vec3 target);
    static void ToggleArrows(bool on);
    // Stops or restores the player's movement with this step as the blocker key.
    void BlockMovement();
    void ReleaseMovement();
    bool MovementBlocked() const { return _movementBlocked; }
    // Logs the missing target and ends the step as failed, so the tutorial goes on.
    void FailStep(const std::string& what);
    // Whether a venue by path is in floor 0's mall (or the current one) now.
    static bool VenueThere(const std::string& path, bool currentMall = false) { return FindShop(path, currentMall) != nullptr; }

private:
    bool _movementBlocked = false;
    bool _failed = false;
};

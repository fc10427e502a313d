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
    // Drops what a started step holds before it starts again.
    virtual void ResetStep() { ReleaseMovement(); }

    // Floor 0's mall, once it is loaded and set up; the steps resolve their targets there.
    static Mall* ReadyInitialMall();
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
    // Logs the missing target and completes the step, so the tutorial goes on.
    void FailStep(const std::string& what);

private:
    bool _movementBlocked = false;
};

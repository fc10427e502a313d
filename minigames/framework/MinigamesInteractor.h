#pragma once
// An arcade machine: the trigger volume in front of it opens its mini-game when the player stands
// in it with no finger down. One machine opens at most once until the player has stepped out of a
// machine's trigger, so a player put back inside after a visit does not fall straight back in.
// A machine with a return point puts the player there, beside it and clear of every trigger, when the
// visit ends.
#include <functional>
#include <optional>
#include <string>

#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Transform.h"

class MinigamesInteractor : public engine::Component {
public:
    std::string gameName;        // the mini-game scene; empty makes the machine inert
    std::string gamePrettyName;  // the title on the panels
    engine::Ref<engine::Transform> returnPoint;  // where the player stands after the visit; unset: where it stood
    static inline bool canOpen = true;

    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // Opens this machine's game as the player's arrival does.
    void Open();
    // Opens the game of the machine of that name on the loaded floors (or, without one, the scene
    // under its own name), as if the player had walked up to it. False when nothing opened.
    static bool OpenByName(const std::string& sceneName);
    // The end of every visit: no reopening on the spot, and the winnings into the wallet.
    static const std::function<void()>& EndCallback();

private:
    // The opening machine's return point, kept as a position: the machine goes with its floor.
    static inline std::optional<engine::Vec3> _returnPosition;
};

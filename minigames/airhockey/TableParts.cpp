/*
 * Makes the table's parts known to the serializer during static initialization: goals and kill
 * walls carry authored fields, while bug walls and bumpers have none, since the puck tells them
 * apart by component type alone.
 */
#include "minigames/airhockey/TableParts.h"

#include "minigames/airhockey/AirHockeyController.h"
#include "platform/runtime/Serialize.h"

using namespace engine;

namespace {
const bool tablePartsRegistered = [] {
    RegisterEnum<TeamColor>({{"Blue", TeamColor::Blue}, {"Red", TeamColor::Red}});
    RegisterComponent<Goal, Component>("Goal", [](auto& t) {
        t.field("teamColor", &Goal::teamColor);
        t.field("goalParticle", &Goal::goalParticle);
    });
    RegisterComponent<KillWall, Component>("KillWall", [](auto& t) {
        t.field("airHockeyController", &KillWall::airHockeyController);
    });
    RegisterComponent<BugWall, Component>("BugWall");
    RegisterComponent<Bumper, Component>("Bumper");
    return true;
}();
}  // namespace

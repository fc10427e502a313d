#pragma once
// The table's small parts: the goals, the walls that replace a lost puck or keep it alive, and the
// bumpers that kick it back.
#include "minigames/airhockey/TeamColor.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"

class AirHockeyController;

class Goal : public engine::Component {
public:
    TeamColor teamColor = TeamColor::Blue;
    engine::Ref<engine::ParticleSystem> goalParticle;
};

// A puck entering it has left the table: the manager places a new one.
class KillWall : public engine::Component {
public:
    engine::Ref<AirHockeyController> airHockeyController;
};

// A puck entering it is still in play: its replacement timer starts over.
class BugWall : public engine::Component {};

// Kicks a puck that touches it away from its centre.
class Bumper : public engine::Component {};

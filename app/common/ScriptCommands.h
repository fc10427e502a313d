#pragma once
// The timed script's commands that both builds run alike: lifecycle (pause, resume, focus, quit) and
// input. Scripts give pointer points in pixels of the headless screen (1080 x 1920); a build whose
// screen differs (the window's viewport) passes the scale that maps them onto its own.
#include "platform/math/Vec.h"
#include "platform/runtime/InputScript.h"

namespace engine {
class World;
}

struct ScriptState {
    bool paused = false;
    bool quit = false;
};

// Feeds one joystick, pointer or key command to the input system. False when not an input command.
bool DispatchInputCommand(const engine::ScriptCommand& c, engine::Vec2 pointerScale = {1, 1});

// Runs a lifecycle or input command. False for any other command (the window's screenshot), which the
// caller handles or skips.
bool DispatchScriptCommand(engine::World& world, const engine::ScriptCommand& c, ScriptState& state,
                           engine::Vec2 pointerScale = {1, 1});

// The scale from the headless screen's pixels to a screen of this size.
engine::Vec2 ScriptPointerScale(int screenWidth, int screenHeight);

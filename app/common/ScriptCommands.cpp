/*
 * Runs one script command at a time by comparing its name. Lifecycle commands go to the world or
 * to ScriptState, and the rest fall through to the input dispatcher, whose false tells the caller
 * that the name was unknown to both.
 */
#include "ScriptCommands.h"

#include "platform/input/Input.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/World.h"

using namespace engine;

bool DispatchInputCommand(const ScriptCommand& c, Vec2 pointerScale) {
    Vec2 p{c.number(0), c.number(1)};
    Vec2 screen{p.x * pointerScale.x, p.y * pointerScale.y};
    // The joystick takes the raw pair, since it is not a point on the screen; only pointer
    // commands use the scaled one.
    if (c.name == "joystick") InputFeed::Joystick(p);
    else if (c.name == "pointer_down") InputFeed::PointerDown(screen);
    else if (c.name == "pointer_move") InputFeed::PointerMove(screen);
    else if (c.name == "pointer_up") InputFeed::PointerUp(screen);
    else if (c.name == "key_down" || c.name == "key_up") {
        bool ok = c.name == "key_down" ? InputFeed::KeyDown(c.args.at(0)) : InputFeed::KeyUp(c.args.at(0));
        // An unknown key is logged but still counts as handled, because the command itself was
        // recognised.
        if (!ok) Log::Warning("[HEADLESS] script line " + std::to_string(c.line) + ": unknown key '" + c.args.at(0) + "'");
    } else {
        return false;
    }
    return true;
}

bool DispatchScriptCommand(World& world, const ScriptCommand& c, ScriptState& state, Vec2 pointerScale) {
    if (c.name == "pause") {
        // The flag lets a repeated pause, or a resume without a pause, send nothing to the world.
        if (!state.paused) { state.paused = true; world.SendApplicationPause(true); }
    } else if (c.name == "resume") {
        if (state.paused) { state.paused = false; world.SendApplicationPause(false); }
    } else if (c.name == "focus_lost") {
        world.SendApplicationFocus(false);
    } else if (c.name == "focus_gained") {
        world.SendApplicationFocus(true);
    } else if (c.name == "quit") {
        state.quit = true;
    } else {
        return DispatchInputCommand(c, pointerScale);
    }
    return true;
}

Vec2 ScriptPointerScale(int screenWidth, int screenHeight) {
    // A 540 x 960 viewport gives {0.5, 0.5}, so the script's point (400, 800) lands on (200, 400).
    return {static_cast<float>(screenWidth) / Screen::kDefaultWidth, static_cast<float>(screenHeight) / Screen::kDefaultHeight};
}

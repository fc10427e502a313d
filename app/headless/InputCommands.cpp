/*
 * Hands a script command to the InputFeed call that its name picks, and tells the caller whether
 * the name was one of these.
 */
#include "InputCommands.h"

#include "platform/input/Input.h"
#include "platform/runtime/Log.h"

using namespace engine;

bool DispatchInputCommand(const ScriptCommand& c) {
    Vec2 p{c.number(0), c.number(1)};
    if (c.name == "joystick") InputFeed::Joystick(p);
    else if (c.name == "pointer_down") InputFeed::PointerDown(p);
    else if (c.name == "pointer_move") InputFeed::PointerMove(p);
    else if (c.name == "pointer_up") InputFeed::PointerUp(p);
    else if (c.name == "key_down" || c.name == "key_up") {
        bool ok = c.name == "key_down" ? InputFeed::KeyDown(c.args.at(0)) : InputFeed::KeyUp(c.args.at(0));
        // An unknown key still counts as handled: the caller gets true, and only this warning
        // tells of it.
        if (!ok) Log::Warning("[HEADLESS] script line " + std::to_string(c.line) + ": unknown key '" + c.args.at(0) + "'");
    } else {
        return false;
    }
    return true;
}

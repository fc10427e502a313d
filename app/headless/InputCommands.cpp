#include "InputCommands.h"

#include <string>

#include "platform/input/Input.h"
#include "platform/math/Vec.h"

using namespace engine;

bool DispatchInputCommand(const ScriptCommand& c) {
    auto point = [&] { return Vec2{c.number(0), c.number(1)}; };
    if (c.name == "joystick") InputFeed::Joystick(point());
    else if (c.name == "pointer_down") InputFeed::PointerDown(point());
    else if (c.name == "pointer_move") InputFeed::PointerMove(point());
    else if (c.name == "pointer_up") InputFeed::PointerUp(point());
    else if (c.name == "key_down" || c.name == "key_up") {
        // "key_down left shift": the rest of the line is the key's name.
        std::string name;
        for (const std::string& a : c.args) name += (name.empty() ? "" : " ") + a;
        return c.name == "key_down" ? InputFeed::KeyDown(name) : InputFeed::KeyUp(name);
    } else return false;
    return true;
}

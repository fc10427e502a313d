#pragma once
#include "platform/runtime/InputScript.h"

// Feeds one joystick, pointer or key command of a script to the input system. False when not an input command.
bool DispatchInputCommand(const engine::ScriptCommand& c);

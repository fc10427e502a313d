#include "InputCommands.h"

bool DispatchInputCommand(const engine::ScriptCommand&) { return false; }

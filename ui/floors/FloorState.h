#pragma once
// What a floor row shows: a floor still being built, one still locked, one to enter, the one the player is on.
enum class FloorState { UnderConstruction = 0, NotSelectable = 1, Selectable = 2, Selected = 3 };

const char* FloorStateName(FloorState state);

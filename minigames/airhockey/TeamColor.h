#pragma once
// The two sides of the table; a goal carries the colour of the side that defends it.
enum class TeamColor { Blue = 0, Red = 1 };

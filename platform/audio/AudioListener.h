#pragma once
// Where the sound is heard from. Sound is not spatial in this game, so it only marks the place.
#include "platform/runtime/Component.h"

namespace engine {

class AudioListener : public Component {};

}  // namespace engine

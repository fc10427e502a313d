/*
 * Registers the AudioListener component under its name, with no serialized fields.
 */
#include "platform/audio/AudioListener.h"

#include "platform/runtime/Serialize.h"

namespace engine {
namespace {
const bool audioListenerRegistered = RegisterComponent<AudioListener, Component>("AudioListener");
}
}  // namespace engine

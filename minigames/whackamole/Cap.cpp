/*
 * Registers the lid component and its mole link; it has no behaviour of its own.
 */
#include "minigames/whackamole/Cap.h"

#include "minigames/whackamole/Mole.h"
#include "platform/runtime/Serialize.h"

namespace {
const bool CapRegistered =
    engine::RegisterComponent<Cap, engine::Component>("Cap", [](auto& t) { t.field("mole", &Cap::mole); });
}  // namespace

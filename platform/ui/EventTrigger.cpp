/*
 * Registers the event-forwarding component by name, with no fields listed.
 */
#include "platform/ui/EventTrigger.h"

#include "platform/runtime/Serialize.h"

namespace engine {

static const bool triggerRegistered = RegisterComponent<EventTrigger, Component>("EventTrigger");

}  // namespace engine

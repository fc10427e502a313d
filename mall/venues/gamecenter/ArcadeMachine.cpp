/*
 * Registers the machine type with its two authored fields at static initialization; the reserved
 * flag is not among them.
 */
#include "mall/venues/gamecenter/ArcadeMachine.h"

#include "platform/runtime/Serialize.h"

namespace {
const bool arcadeMachineRegistered = engine::RegisterComponent<ArcadeMachine, engine::Component>("ArcadeMachine", [](auto& t) {
    t.field("_npcSlot", &ArcadeMachine::_npcSlot);
    t.field("_animationTriggerString", &ArcadeMachine::_animationTriggerString);
});
}  // namespace

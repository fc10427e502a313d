/*
 * Registers HoldableObject as a component, with hideOnRelease as its one listed field.
 */
#include "characters/player/HoldableObject.h"

#include "platform/runtime/Serialize.h"

namespace {
const bool holdableObjectRegistered = engine::RegisterComponent<HoldableObject, engine::Component>("HoldableObject", [](auto& t) {
    t.field("hideOnRelease", &HoldableObject::hideOnRelease);
});
}  // namespace

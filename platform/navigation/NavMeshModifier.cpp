/*
 * Registers NavMeshModifier and its serialized fields under their names during static
 * initialisation, through the initialiser of a constant that holds the result.
 */
#include "platform/navigation/NavMeshModifier.h"

#include "platform/runtime/Serialize.h"

namespace engine {
namespace {
const bool navMeshModifierRegistered = RegisterComponent<NavMeshModifier, Component>("NavMeshModifier", [](auto& t) {
    t.field("overrideArea", &NavMeshModifier::overrideArea);
    t.field("area", &NavMeshModifier::area);
    t.field("ignoreFromBuild", &NavMeshModifier::ignoreFromBuild);
});
}  // namespace
}  // namespace engine

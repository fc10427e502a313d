/*
 * Registers NavMeshSourceShape with its box and area fields during static initialisation, so the
 * component type is known by name.
 */
#include "platform/navigation/NavMeshSourceShape.h"

#include "platform/runtime/Serialize.h"

namespace engine {
namespace {
const bool navMeshSourceShapeRegistered = RegisterComponent<NavMeshSourceShape, Component>("NavMeshSourceShape", [](auto& t) {
    t.field("center", &NavMeshSourceShape::center);
    t.field("size", &NavMeshSourceShape::size);
    t.field("area", &NavMeshSourceShape::area);
});
}  // namespace
}  // namespace engine

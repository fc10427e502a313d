#pragma once
// Unit meshes of the primitive shapes: positions and normals, triangles.
#include <vector>

#include "platform/graphics/Shape.h"

namespace engine::render {

struct MeshData {
    std::vector<float> vertices;  // x y z nx ny nz
};

// Box and quad are 1x1(x1) centred at the origin; cylinder, sphere and capsule have diameter 1 and height 1
// (capsule height 2), along Y. A plane is a 10x10 quad facing up.
MeshData BuildMesh(ShapeKind kind);

}  // namespace engine::render

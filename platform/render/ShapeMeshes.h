#pragma once
// Unit meshes of the primitive shapes, and the transform that gives a Shape its drawn size.
//
// Every mesh fills the unit cube [-0.5, 0.5]^3 along the axes it spans, so a Shape's `size` is its drawn
// extent for every kind, the same extent its colliders are authored with: a box and a cylinder are
// size.x by size.y by size.z, a sphere size.x across, a plane size.x by size.z lying flat (facing +Y), a
// quad size.x by size.y standing in XY (facing -Z), a capsule size.y tall, caps included, and a cone
// size.x across its base and size.y from the base up to its point. A capsule's
// mesh is built for its height-to-width ratio so its caps stay round under the scale.
//
// Front faces are wound counter-clockwise as the camera sees them (GL's default) in this left-handed
// world; boxes, cylinders, spheres, capsules and cones are closed, so their back faces can be culled.
#include <cstdint>
#include <vector>

#include "platform/graphics/Shape.h"
#include "platform/render/Mat4.h"

namespace engine::render {

struct MeshData {
    std::vector<float> vertices;   // x y z nx ny nz
    std::vector<uint32_t> indices;  // triangles
};

// `capsuleAspect` (height over width, at least 1) shapes a capsule; other kinds ignore it.
MeshData BuildMesh(ShapeKind kind, float capsuleAspect = 2.f);

// Whether the kind is a closed solid (back faces never show) rather than a flat sheet.
bool IsClosed(ShapeKind kind);

// The unit mesh's transform into the world for this shape, `lift` metres above where it stands.
Mat4 ShapeModel(const Shape& shape, float lift = 0);

// The capsule aspect a shape's mesh is built for: its world height over its width, in steps of 0.1.
float CapsuleAspect(const Mat4& model);

}  // namespace engine::render

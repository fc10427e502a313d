/*
 * Grows an axis-aligned box around a shape's transformed mesh vertices, so a rotated shape gets
 * the upright box that encloses it.
 */
#pragma once
// The world box a shape covers as the renderer draws it: its mesh's vertices through its model matrix.
#include <algorithm>
#include <cstddef>

#include "platform/graphics/Shape.h"
#include "platform/render/Mat4.h"
#include "platform/render/ShapeMeshes.h"

namespace testsupport {

struct Box3 {
    // Starts inverted so the first vertex sets both corners; with no vertices it stays inverted
    // and size() is negative.
    engine::Vec3 min{1e9f, 1e9f, 1e9f}, max{-1e9f, -1e9f, -1e9f};
    engine::Vec3 size() const { return max - min; }
};

// Treats p as a point (w = 1), so column 3 translates it; the bottom row is ignored, which suits
// affine matrices only.
inline engine::Vec3 apply(const engine::render::Mat4& m, engine::Vec3 p) {
    return {m.at(0, 0) * p.x + m.at(0, 1) * p.y + m.at(0, 2) * p.z + m.at(0, 3),
            m.at(1, 0) * p.x + m.at(1, 1) * p.y + m.at(1, 2) * p.z + m.at(1, 3),
            m.at(2, 0) * p.x + m.at(2, 1) * p.y + m.at(2, 2) * p.z + m.at(2, 3)};
}

inline Box3 drawnBounds(const engine::Shape& s) {
    const engine::render::Mat4 model = engine::render::ShapeModel(s);
    const engine::render::MeshData mesh = engine::render::BuildMesh(s.kind, engine::render::CapsuleAspect(model));
    Box3 b;
    // Six floats per vertex, position first; testing i + 5 keeps a partial last vertex out.
    for (size_t i = 0; i + 5 < mesh.vertices.size(); i += 6) {
        const engine::Vec3 p = apply(model, {mesh.vertices[i], mesh.vertices[i + 1], mesh.vertices[i + 2]});
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
    }
    return b;
}

}  // namespace testsupport

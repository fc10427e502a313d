/*
 * Builds the vertex and index lists of the primitive shapes on the CPU and works out the matrix
 * that places them in the world. The builders append corners with vertex(), which returns their
 * index, and pass the indices to triangle() or quad(), which settle the winding from the normals.
 * BuildMesh picks the builder; ShapeModel goes from a shape's transform to its matrix, and
 * CapsuleAspect from that matrix to the proportion BuildMesh wants for a capsule.
 */
#include "platform/render/ShapeMeshes.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

namespace engine::render {
namespace {
uint32_t vertex(MeshData& m, Vec3 p, Vec3 n) {
    m.vertices.insert(m.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    return static_cast<uint32_t>(m.vertices.size() / 6 - 1);
}
Vec3 position(const MeshData& m, uint32_t i) { return {m.vertices[i * 6], m.vertices[i * 6 + 1], m.vertices[i * 6 + 2]}; }
Vec3 normal(const MeshData& m, uint32_t i) { return {m.vertices[i * 6 + 3], m.vertices[i * 6 + 4], m.vertices[i * 6 + 5]}; }

// Adds a triangle wound as a front face toward its normals' side: the left-handed world's counter-clockwise
// on screen is Cross(b - a, c - a) pointing away from the viewer. Degenerate triangles (a pole) are dropped.
void triangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
    Vec3 pa = position(m, a), pb = position(m, b), pc = position(m, c);
    Vec3 cross = Vec3::Cross(pb - pa, pc - pa);
    if (cross.sqrMagnitude() < 1e-12f) return;
    Vec3 n = normal(m, a) + normal(m, b) + normal(m, c);
    // The summed normals only have to tell the two sides apart, so their length does not matter;
    // swapping two corners reverses the winding.
    if (Vec3::Dot(cross, n) > 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}
void quad(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    triangle(m, a, b, c);
    triangle(m, a, c, d);
}
void flatQuad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    // The four vertex() calls may run in any order; each index still belongs to its own corner, so
    // the quad comes out right.
    quad(m, vertex(m, a, n), vertex(m, b, n), vertex(m, c, n), vertex(m, d, n));
}

void box(MeshData& m) {
    const float h = 0.5f;
    flatQuad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    flatQuad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
    flatQuad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
    flatQuad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
    flatQuad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
    flatQuad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
}

// A sphere of diameter 1 whose halves are pushed `stretch` apart (a capsule of height 1 + 2 stretch),
// then squeezed along Y into the unit cube; the normals are those of the unsqueezed shape, pre-divided
// so that the renderer's normal transform (by the inverse of the scale) brings them back.
void roundSolid(MeshData& m, float stretch) {
    const int rings = 12, segs = 20;
    const float height = 1 + 2 * stretch;
    struct Row { int ring; float shift; };
    std::vector<Row> rows;
    for (int r = 0; r <= rings; ++r) {
        // A capsule repeats the equator ring, once moved up and once down, and the quads between
        // the two copies form the straight wall. This happens once, at ring 7, because only then
        // does the row before it still have the upward shift: 14 rows in all, against 13 for a
        // sphere.
        if (r > rings / 2 && stretch > 0 && rows.back().shift > 0) rows.push_back({rings / 2, -stretch});  // the straight middle
        rows.push_back({r, r <= rings / 2 ? stretch : -stretch});
    }
    const uint32_t first = static_cast<uint32_t>(m.vertices.size() / 6);
    for (const Row& row : rows)
        for (int s = 0; s <= segs; ++s) {
            float th = kPi * row.ring / rings, ph = 2 * kPi * s / segs;
            Vec3 n{std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
            Vec3 p = n * 0.5f;
            // With stretch 0.5 the height is 2: the top pole goes to (0.5 + 0.5) / 2 = 0.5 and the
            // upper equator to (0 + 0.5) / 2 = 0.25.
            p.y = (p.y + row.shift) / height;
            vertex(m, p, Vec3{n.x, n.y * height, n.z}.normalized());
        }
    const uint32_t stride = segs + 1;
    for (uint32_t r = 0; r + 1 < rows.size(); ++r)
        for (uint32_t s = 0; s < static_cast<uint32_t>(segs); ++s) {
            uint32_t a = first + r * stride + s;
            quad(m, a, a + 1, a + stride + 1, a + stride);
        }
}

void cylinder(MeshData& m) {
    const int segs = 24;
    const uint32_t first = static_cast<uint32_t>(m.vertices.size() / 6);
    for (int s = 0; s <= segs; ++s) {
        float a = 2 * kPi * s / segs;
        Vec3 n{std::cos(a), 0, std::sin(a)};
        vertex(m, n * 0.5f + Vec3{0, 0.5f, 0}, n);
        vertex(m, n * 0.5f - Vec3{0, 0.5f, 0}, n);
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(segs); ++s) {
        uint32_t t0 = first + 2 * s, b0 = t0 + 1, t1 = t0 + 2, b1 = t0 + 3;
        quad(m, b0, b1, t1, t0);
    }
    for (float y : {0.5f, -0.5f}) {
        Vec3 n{0, y > 0 ? 1.f : -1.f, 0};
        // The caps get vertices of their own, since a vertex holds one normal and those on the
        // side's rim point outwards.
        uint32_t centre = vertex(m, {0, y, 0}, n);
        uint32_t ring = static_cast<uint32_t>(m.vertices.size() / 6);
        for (int s = 0; s <= segs; ++s) {
            float a = 2 * kPi * s / segs;
            vertex(m, {0.5f * std::cos(a), y, 0.5f * std::sin(a)}, n);
        }
        for (uint32_t s = 0; s < static_cast<uint32_t>(segs); ++s) triangle(m, centre, ring + s, ring + s + 1);
    }
}

// Base disc at y = -0.5, point at y = +0.5. Each side slice has its own point vertex with the slice's
// middle normal, so the shading runs smoothly round the cone instead of pinching at the tip.
void cone(MeshData& m) {
    const int segs = 24;
    // The side runs from radius 0.5 at the base to 0 over a height of 1, a slope of (-0.5, 1). Its
    // dot product with (1, 0.5) is zero, so that is the normal before scaling to unit length.
    auto side = [](float a) { return Vec3{std::cos(a), 0.5f, std::sin(a)}.normalized(); };
    for (int s = 0; s < segs; ++s) {
        const float a0 = 2 * kPi * s / segs, a1 = 2 * kPi * (s + 1) / segs;
        const uint32_t b0 = vertex(m, {0.5f * std::cos(a0), -0.5f, 0.5f * std::sin(a0)}, side(a0));
        const uint32_t b1 = vertex(m, {0.5f * std::cos(a1), -0.5f, 0.5f * std::sin(a1)}, side(a1));
        const uint32_t tip = vertex(m, {0, 0.5f, 0}, side((a0 + a1) * 0.5f));
        triangle(m, b0, b1, tip);
    }
    const Vec3 down{0, -1, 0};
    const uint32_t centre = vertex(m, {0, -0.5f, 0}, down);
    const uint32_t ring = static_cast<uint32_t>(m.vertices.size() / 6);
    for (int s = 0; s <= segs; ++s) {
        const float a = 2 * kPi * s / segs;
        vertex(m, {0.5f * std::cos(a), -0.5f, 0.5f * std::sin(a)}, down);
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(segs); ++s) triangle(m, centre, ring + s, ring + s + 1);
}
}  // namespace

MeshData BuildMesh(ShapeKind kind, float capsuleAspect) {
    MeshData m;
    const float h = 0.5f;
    switch (kind) {
        case ShapeKind::Box: box(m); break;
        case ShapeKind::Sphere: roundSolid(m, 0); break;
        // An aspect of 3 gives a stretch of 1 and so a height of 1 + 2 * 1 = 3 widths; anything
        // below 1 becomes a plain sphere.
        case ShapeKind::Capsule: roundSolid(m, (std::max(capsuleAspect, 1.f) - 1) * 0.5f); break;
        case ShapeKind::Cylinder: cylinder(m); break;
        case ShapeKind::Plane: flatQuad(m, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, {-h, 0, -h}, {0, 1, 0}); break;
        case ShapeKind::Quad: flatQuad(m, {-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}, {0, 0, -1}); break;
        case ShapeKind::Cone: cone(m); break;
    }
    return m;
}

bool IsClosed(ShapeKind kind) { return kind != ShapeKind::Plane && kind != ShapeKind::Quad; }

Mat4 ShapeModel(const Shape& s, float lift) {
    const Transform& t = s.transform();
    Vec3 pos = t.TransformPoint(s.center);
    // Added after the transform, so the lift is along world Y whatever the shape's rotation or
    // scale.
    pos.y += lift;
    return Mat4::TRS(pos, t.rotation(), Vec3::Scale(t.lossyScale(), s.size));
}

float CapsuleAspect(const Mat4& model) {
    auto axis = [&](int c) { return std::sqrt(model.at(0, c) * model.at(0, c) + model.at(1, c) * model.at(1, c) + model.at(2, c) * model.at(2, c)); };
    const float width = std::max(axis(0), axis(2));
    const float aspect = width > 1e-6f ? axis(1) / width : 1.f;
    return std::round(std::clamp(aspect, 1.f, 16.f) * 10.f) / 10.f;
}

}  // namespace engine::render

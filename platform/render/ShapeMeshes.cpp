#include "platform/render/ShapeMeshes.h"

#include <cmath>

namespace engine::render {
namespace {
void tri(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 n) {
    for (Vec3 p : {a, b, c}) m.vertices.insert(m.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
}
void smoothTri(MeshData& m, Vec3 a, Vec3 na, Vec3 b, Vec3 nb, Vec3 c, Vec3 nc) {
    m.vertices.insert(m.vertices.end(), {a.x, a.y, a.z, na.x, na.y, na.z, b.x, b.y, b.z, nb.x, nb.y, nb.z, c.x, c.y, c.z, nc.x, nc.y, nc.z});
}
void quad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    tri(m, a, b, c, n);
    tri(m, a, c, d, n);
}
void box(MeshData& m) {
    const float h = 0.5f;
    quad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    quad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
    quad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
    quad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
    quad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
    quad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
}
// A sphere of radius 0.5 whose upper and lower halves are pushed apart by `stretch` (a capsule when > 0).
void sphere(MeshData& m, float stretch) {
    const int rings = 12, segs = 20;
    auto point = [&](int r, int s, Vec3& n) {
        float th = kPi * r / rings, ph = 2 * kPi * s / segs;
        n = {std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
        Vec3 p = n * 0.5f;
        p.y += (r <= rings / 2 ? stretch : -stretch);
        return p;
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segs; ++s) {
            Vec3 n00, n01, n10, n11;
            Vec3 p00 = point(r, s, n00), p01 = point(r, s + 1, n01), p10 = point(r + 1, s, n10), p11 = point(r + 1, s + 1, n11);
            smoothTri(m, p00, n00, p01, n01, p11, n11);
            smoothTri(m, p00, n00, p11, n11, p10, n10);
        }
    if (stretch > 0) {  // the capsule's straight middle
        for (int s = 0; s < segs; ++s) {
            float a0 = 2 * kPi * s / segs, a1 = 2 * kPi * (s + 1) / segs;
            Vec3 n0{std::cos(a0), 0, std::sin(a0)}, n1{std::cos(a1), 0, std::sin(a1)};
            Vec3 t0 = n0 * 0.5f + Vec3{0, stretch, 0}, t1 = n1 * 0.5f + Vec3{0, stretch, 0};
            Vec3 b0 = n0 * 0.5f - Vec3{0, stretch, 0}, b1 = n1 * 0.5f - Vec3{0, stretch, 0};
            smoothTri(m, b0, n0, t1, n1, t0, n0);
            smoothTri(m, b0, n0, b1, n1, t1, n1);
        }
    }
}
void cylinder(MeshData& m) {
    const int segs = 24;
    for (int s = 0; s < segs; ++s) {
        float a0 = 2 * kPi * s / segs, a1 = 2 * kPi * (s + 1) / segs;
        Vec3 n0{std::cos(a0), 0, std::sin(a0)}, n1{std::cos(a1), 0, std::sin(a1)};
        Vec3 t0 = n0 * 0.5f + Vec3{0, 0.5f, 0}, t1 = n1 * 0.5f + Vec3{0, 0.5f, 0};
        Vec3 b0 = n0 * 0.5f - Vec3{0, 0.5f, 0}, b1 = n1 * 0.5f - Vec3{0, 0.5f, 0};
        smoothTri(m, b0, n0, t1, n1, t0, n0);
        smoothTri(m, b0, n0, b1, n1, t1, n1);
        tri(m, {0, 0.5f, 0}, t0, t1, {0, 1, 0});
        tri(m, {0, -0.5f, 0}, b1, b0, {0, -1, 0});
    }
}
}  // namespace

MeshData BuildMesh(ShapeKind kind) {
    MeshData m;
    switch (kind) {
        case ShapeKind::Box: box(m); break;
        case ShapeKind::Sphere: sphere(m, 0); break;
        case ShapeKind::Capsule: sphere(m, 0.5f); break;
        case ShapeKind::Cylinder: cylinder(m); break;
        case ShapeKind::Plane: quad(m, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {-5, 0, -5}, {0, 1, 0}); break;
        case ShapeKind::Quad: quad(m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1}); break;
    }
    return m;
}

}  // namespace engine::render

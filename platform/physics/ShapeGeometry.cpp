/*
 * Answers geometric queries on world-space boxes, spheres and capsules: bounds, volume, closest
 * points, casts, overlaps and segment contacts. Cast picks a helper by shape type and sweeps a
 * sphere by casting a ray at the shape grown by its radius. Box work is done in the box's own
 * frame and the results are turned back to world space. Closest points underlie containment,
 * sphere overlap and the start-inside checks, while capsules are handled as a core segment plus a
 * radius. Cast directions must have unit length, because the sphere solution leaves out the
 * squared length of the direction.
 */
#include "platform/physics/ShapeGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();

// World direction of a local axis: 0 is right, 1 is up and any other index is forward.
Vec3 axisOf(const Quat& q, int i) {
    return q * (i == 0 ? Vec3::right() : i == 1 ? Vec3::up() : Vec3::forward());
}
Vec3 absV(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
Vec3 vmin(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vec3 vmax(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

// Undoes toWorld: the centre comes off before the inverse rotation, the reverse of the order used
// there.
Vec3 toLocal(const WorldShape& s, Vec3 p) { return Quat::Inverse(s.rotation) * (p - s.center); }
Vec3 toWorld(const WorldShape& s, Vec3 l) { return s.center + s.rotation * l; }

// Slab test in box space. Entry axis and face sign give the normal.
bool slab(Vec3 lo, Vec3 ld, Vec3 h, float maxT, float& t, int& axis, float& sign) {
    // tmin is the latest entry into a slab and tmax the earliest exit; the ray meets the box only
    // while tmin does not pass tmax.
    float tmin = -kInf, tmax = kInf;
    axis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to a slab never crosses its planes, so it misses if it starts outside and
        // is unconstrained if inside. This also avoids dividing by nearly zero.
        if (std::fabs(ld[i]) < 1e-12f) {
            if (lo[i] < -h[i] || lo[i] > h[i]) return false;
            continue;
        }
        float inv = 1.f / ld[i];
        float t1 = (-h[i] - lo[i]) * inv, t2 = (h[i] - lo[i]) * inv;
        // Moving in the positive direction enters through the -h face, hence -1; the swap flips
        // it. With lo.x = -5, ld.x = 1 and h.x = 1, entry is at 4, exit at 6 and the normal is -x.
        float s = -1.f;
        if (t1 > t2) { std::swap(t1, t2); s = 1.f; }
        if (t1 > tmin) { tmin = t1; axis = i; sign = s; }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    // A negative tmin means the origin is inside or the box lies behind, and both count as a miss.
    // t is written only on a hit, but axis and sign may have changed by then.
    if (axis < 0 || tmin < 0 || tmin > maxT) return false;
    t = tmin;
    return true;
}

bool castSphere(Vec3 c, float r, Vec3 o, Vec3 d, float maxT, float& t, Vec3& n) {
    // Solves t*t + 2*b*t + cc = 0 for the nearer root. A ray starting 5 from the centre of a unit
    // sphere and aimed at it has b = -5, cc = 24 and disc = 1, so it hits at 4.
    Vec3 m = o - c;
    float b = Vec3::Dot(m, d);
    float cc = m.sqrMagnitude() - r * r;
    // A start inside the sphere, or motion away from the centre, is no hit.
    if (cc < 0 || b > 0) return false;
    float disc = b * b - cc;
    if (disc < 0) return false;
    // The root can fall just below zero only by rounding when starting on the surface, so it is
    // raised to 0.
    float hit = std::max(0.f, -b - std::sqrt(disc));
    if (hit > maxT) return false;
    t = hit;
    // A sphere of radius zero has no outward direction to divide out, so the reversed ray stands
    // in as the normal.
    n = r > 0 ? (o + d * hit - c) / r : -d;
    return true;
}

bool castCapsule(Vec3 a, Vec3 b, float r, Vec3 o, Vec3 d, float maxT, float& t, Vec3& n) {
    // Starts inside the capsule are rejected here, since a ray from the middle of the cylinder
    // could otherwise hit an end sphere from within.
    if ((o - geom::ClosestPointOnSegment(a, b, o)).sqrMagnitude() < r * r) return false;
    bool hit = false;
    float best = maxT;
    Vec3 ab = b - a;
    float l2 = ab.sqrMagnitude();
    // A segment with no length has no side wall; the two end spheres below then do all the work.
    if (l2 > 1e-12f) {
        Vec3 ao = o - a;
        float dab = Vec3::Dot(d, ab), oab = Vec3::Dot(ao, ab);
        // Removing the part along the axis turns the side wall into a circle test. dp is usually
        // shorter than d, so the quadratic needs its A term.
        Vec3 dp = d - ab * (dab / l2), op = ao - ab * (oab / l2);
        float A = dp.sqrMagnitude(), B = 2 * Vec3::Dot(dp, op), C = op.sqrMagnitude() - r * r;
        if (A > 1e-12f) {
            float disc = B * B - 4 * A * C;
            if (disc >= 0) {
                float tt = (-B - std::sqrt(disc)) / (2 * A);
                if (tt >= 0 && tt <= best) {
                    // s is the position along the axis; outside 0 to 1 the hit lies on the endless
                    // cylinder past the ends, where only the caps count.
                    float s = (oab + tt * dab) / l2;
                    if (s >= 0 && s <= 1) {
                        best = tt;
                        n = (o + d * tt - (a + ab * s)) / r;
                        hit = true;
                    }
                }
            }
        }
    }
    float ts;
    Vec3 ns;
    // best serves as the range limit, so the cap can only match or beat the side hit, and a tie
    // keeps the earlier normal. The !hit test admits a cap hit exactly at maxT.
    if (castSphere(a, r, o, d, best, ts, ns) && (!hit || ts < best)) { best = ts; n = ns; hit = true; }
    if (castSphere(b, r, o, d, best, ts, ns) && (!hit || ts < best)) { best = ts; n = ns; hit = true; }
    if (hit) t = best;
    return hit;
}

bool castBox(const WorldShape& s, Vec3 o, Vec3 d, float maxT, float r, float& t, Vec3& n) {
    // Rotation keeps lengths, so a t found in box space holds for the world ray too.
    Vec3 lo = toLocal(s, o), ld = Quat::Inverse(s.rotation) * d;
    const Vec3 h = s.halfExtents;
    int axis;
    float sign;
    if (r <= 0) {
        if (!slab(lo, ld, h, maxT, t, axis, sign)) return false;
        Vec3 ln;
        ln[axis] = sign;
        n = s.rotation * ln;
        return true;
    }
    // The box grown by a sphere: three boxes each grown along one axis, and a capsule on every edge.
    if ((geom::ClosestPoint(s, o) - o).sqrMagnitude() < r * r) return false;
    bool hit = false;
    float best = maxT;
    // With half extents of 1 and r = 0.5, each box reaches 1.5 on one axis and 1 on the others.
    // Their side faces lie within the edge capsules or another box, so the smallest t over all
    // pieces falls on the true rounded surface.
    for (int i = 0; i < 3; ++i) {
        Vec3 hi = h;
        hi[i] += r;
        float ti;
        if (slab(lo, ld, hi, best, ti, axis, sign) && (!hit || ti < best)) {
            best = ti;
            Vec3 ln;
            ln[axis] = sign;
            n = s.rotation * ln;
            hit = true;
        }
    }
    // i is the direction of the edge, and sj and sk choose its side on the other two axes: 3 times
    // 4 gives the twelve edges. The capsule ends round off the corners.
    for (int i = 0; i < 3; ++i) {
        int j = (i + 1) % 3, k = (i + 2) % 3;
        for (int sj = -1; sj <= 1; sj += 2)
            for (int sk = -1; sk <= 1; sk += 2) {
                Vec3 e0, e1;
                e0[i] = -h[i]; e1[i] = h[i];
                e0[j] = e1[j] = sj * h[j];
                e0[k] = e1[k] = sk * h[k];
                float ti;
                Vec3 ni;
                // castCapsule gets the world ray, so the edge ends are turned to world space
                // first.
                if (castCapsule(toWorld(s, e0), toWorld(s, e1), r, o, d, best, ti, ni) && (!hit || ti < best)) {
                    best = ti;
                    n = ni;
                    hit = true;
                }
            }
    }
    if (hit) t = best;
    return hit;
}

// Separating-axis test of two oriented boxes.
bool boxBox(Vec3 ca, const Vec3 ua[3], Vec3 ea, Vec3 cb, const Vec3 ub[3], Vec3 eb) {
    // R holds b's axes as seen from a. The small addition in AR covers nearly parallel edges,
    // whose cross product is close to zero and could otherwise show a false gap from rounding.
    float R[3][3], AR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = Vec3::Dot(ua[i], ub[j]);
            AR[i][j] = std::fabs(R[i][j]) + 1e-6f;
        }
    Vec3 tw = cb - ca;
    float t[3] = {Vec3::Dot(tw, ua[0]), Vec3::Dot(tw, ua[1]), Vec3::Dot(tw, ua[2])};
    // Face axes of a: with aligned boxes of half extent 1 whose centres are 3 apart on x, 3 > 1 +
    // 1 proves a gap. Boxes that just touch count as overlapping.
    for (int i = 0; i < 3; ++i) {
        float ra = ea[i], rb = eb[0] * AR[i][0] + eb[1] * AR[i][1] + eb[2] * AR[i][2];
        if (std::fabs(t[i]) > ra + rb) return false;
    }
    // Face axes of b, with the centre offset projected onto them through R.
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * AR[0][j] + ea[1] * AR[1][j] + ea[2] * AR[2][j], rb = eb[j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb) return false;
    }
    // The nine cross products of one edge direction from each box catch boxes that pass edge to
    // edge, which no face axis separates.
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ea[i1] * AR[i2][j] + ea[i2] * AR[i1][j];
            float rb = eb[j1] * AR[i][j2] + eb[j2] * AR[i][j1];
            float d = t[i2] * R[i1][j] - t[i1] * R[i2][j];
            if (std::fabs(d) > ra + rb) return false;
        }
    }
    return true;
}

// Squared distance from a box-space point to the box [-h, h].
float boxGap2(Vec3 q, Vec3 h) {
    // Only overshoot past a face adds up: for h = (1,1,1), the point (3,0,2) gives 4 + 0 + 1 = 5,
    // and a point inside gives 0.
    float f = 0;
    for (int i = 0; i < 3; ++i) {
        float e = std::fabs(q[i]) - h[i];
        if (e > 0) f += e * e;
    }
    return f;
}
}  // namespace

WorldShape WorldShape::Box(Vec3 center, Quat rotation, Vec3 halfExtents) {
    WorldShape s;
    s.type = Type::Box;
    s.center = center;
    s.rotation = rotation;
    s.halfExtents = halfExtents;
    return s;
}

WorldShape WorldShape::Sphere(Vec3 center, float radius) {
    WorldShape s;
    s.type = Type::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

WorldShape WorldShape::Capsule(Vec3 center, Quat rotation, float radius, float height) {
    WorldShape s;
    s.type = Type::Capsule;
    s.center = center;
    s.rotation = rotation;
    s.radius = radius;
    // height includes both caps, so height 2 with radius 0.5 puts the core ends 0.5 from the
    // centre. A height of at most twice the radius collapses the core to a point, leaving a
    // sphere.
    float half = std::max(0.f, height * 0.5f - radius);
    Vec3 axis = rotation * Vec3::up();
    s.a = center - axis * half;
    s.b = center + axis * half;
    return s;
}

void WorldShape::aabb(Vec3& mn, Vec3& mx) const {
    switch (type) {
        case Type::Box: {
            // Each box axis adds its absolute world components scaled by its half extent. A box
            // with halves of 1 turned 45 degrees about z reaches about 0.707 + 0.707 = 1.414 along
            // x.
            Vec3 e = absV(axisOf(rotation, 0)) * halfExtents.x + absV(axisOf(rotation, 1)) * halfExtents.y +
                     absV(axisOf(rotation, 2)) * halfExtents.z;
            mn = center - e;
            mx = center + e;
            break;
        }
        case Type::Sphere:
            mn = center - Vec3::one() * radius;
            mx = center + Vec3::one() * radius;
            break;
        case Type::Capsule:
            mn = vmin(a, b) - Vec3::one() * radius;
            mx = vmax(a, b) + Vec3::one() * radius;
            break;
    }
}

float WorldShape::volume() const {
    switch (type) {
        case Type::Box: return 8 * halfExtents.x * halfExtents.y * halfExtents.z;
        case Type::Sphere: return 4.f / 3.f * kPi * radius * radius * radius;
        case Type::Capsule:
            // A cylinder over the core segment plus two half spheres, which together make one full
            // sphere.
            return kPi * radius * radius * (b - a).magnitude() + 4.f / 3.f * kPi * radius * radius * radius;
    }
    return 0;
}

namespace geom {

Vec3 ClosestPointOnSegment(Vec3 a, Vec3 b, Vec3 p, float* tOut) {
    Vec3 ab = b - a;
    float l2 = ab.sqrMagnitude();
    // The projection is clamped to the ends; a segment of almost no length yields a and parameter
    // 0 instead of a division by zero.
    float t = l2 > 1e-12f ? std::clamp(Vec3::Dot(p - a, ab) / l2, 0.f, 1.f) : 0.f;
    if (tOut) *tOut = t;
    return a + ab * t;
}

float ClosestSegmentSegment(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, Vec3& c1, Vec3& c2) {
    // Finds s and t in 0 to 1 for the closest points p1 + d1 * s and p2 + d2 * t, and returns
    // their squared distance, not the distance.
    Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = d1.sqrMagnitude(), e = d2.sqrMagnitude(), f = Vec3::Dot(d2, r);
    float s = 0, t = 0;
    const float eps = 1e-12f;
    // Segments of almost no length are treated as points, which keeps a and e out of the divisions
    // below when they are near zero.
    if (a <= eps && e <= eps) {
        c1 = p1;
        c2 = p2;
        return (c1 - c2).sqrMagnitude();
    }
    if (a <= eps) {
        t = std::clamp(f / e, 0.f, 1.f);
    } else {
        float c = Vec3::Dot(d1, r);
        if (e <= eps) {
            s = std::clamp(-c / a, 0.f, 1.f);
        } else {
            float b = Vec3::Dot(d1, d2), denom = a * e - b * b;
            // A tiny denom means parallel segments, where s has no unique answer; it starts at 0
            // and t is fitted to it.
            s = denom > eps ? std::clamp((b * f - c * e) / denom, 0.f, 1.f) : 0.f;
            // t is the best match for s on the endless second line. If it runs past an end it is
            // pinned there, and s must then be solved again for that end.
            t = (b * s + f) / e;
            if (t < 0) { t = 0; s = std::clamp(-c / a, 0.f, 1.f); }
            else if (t > 1) { t = 1; s = std::clamp((b - c) / a, 0.f, 1.f); }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
    return (c1 - c2).sqrMagnitude();
}

Vec3 ClosestPoint(const WorldShape& s, Vec3 p) {
    switch (s.type) {
        case WorldShape::Type::Box: {
            Vec3 l = toLocal(s, p);
            // A point inside is left as it is by the clamp, so it is its own closest point apart
            // from rounding.
            for (int i = 0; i < 3; ++i) l[i] = std::clamp(l[i], -s.halfExtents[i], s.halfExtents[i]);
            return toWorld(s, l);
        }
        case WorldShape::Type::Sphere: {
            Vec3 v = p - s.center;
            float m = v.magnitude();
            // Points inside come back unchanged, which also avoids dividing by a zero m at the
            // centre.
            return m <= s.radius ? p : s.center + v * (s.radius / m);
        }
        case WorldShape::Type::Capsule: {
            Vec3 q = ClosestPointOnSegment(s.a, s.b, p);
            Vec3 v = p - q;
            float m = v.magnitude();
            return m <= s.radius ? p : q + v * (s.radius / m);
        }
    }
    return p;
}

// The limit is on the squared distance, so it allows about 0.000001 of length for the rounding of
// the box's trip to local space and back. Points on the surface count as contained.
bool Contains(const WorldShape& s, Vec3 p) { return (ClosestPoint(s, p) - p).sqrMagnitude() < 1e-12f; }

// A sphere or capsule grows simply by a larger radius, while a box needs rounded edges and its own
// routine. t and normal are written only on a hit.
bool Cast(const WorldShape& s, Vec3 o, Vec3 d, float maxT, float inflate, float& t, Vec3& normal) {
    switch (s.type) {
        case WorldShape::Type::Box: return castBox(s, o, d, maxT, inflate, t, normal);
        case WorldShape::Type::Sphere: return castSphere(s.center, s.radius + inflate, o, d, maxT, t, normal);
        case WorldShape::Type::Capsule: return castCapsule(s.a, s.b, s.radius + inflate, o, d, maxT, t, normal);
    }
    return false;
}

bool OverlapsSphere(const WorldShape& s, Vec3 center, float radius) {
    // A centre inside the shape has distance 0, so it overlaps even with a radius of 0; touching
    // counts as well.
    return (ClosestPoint(s, center) - center).sqrMagnitude() <= radius * radius;
}

bool OverlapsBox(const WorldShape& s, Vec3 center, Quat rotation, Vec3 halfExtents) {
    WorldShape box = WorldShape::Box(center, rotation, halfExtents);
    switch (s.type) {
        // The roles are swapped here: the query box becomes the shape and s supplies the sphere,
        // or below, the capsule's core segment.
        case WorldShape::Type::Sphere: return OverlapsSphere(box, s.center, s.radius);
        case WorldShape::Type::Capsule: return SegmentToShape(box, s.a, s.b).distance <= s.radius;
        case WorldShape::Type::Box: {
            Vec3 ua[3] = {axisOf(s.rotation, 0), axisOf(s.rotation, 1), axisOf(s.rotation, 2)};
            Vec3 ub[3] = {axisOf(rotation, 0), axisOf(rotation, 1), axisOf(rotation, 2)};
            return boxBox(s.center, ua, s.halfExtents, center, ub, halfExtents);
        }
    }
    return false;
}

bool Overlaps(const WorldShape& a, const WorldShape& b) {
    // Dispatch is on b alone; the function called then handles each type a may have.
    switch (b.type) {
        case WorldShape::Type::Sphere: return OverlapsSphere(a, b.center, b.radius);
        case WorldShape::Type::Box: return OverlapsBox(a, b.center, b.rotation, b.halfExtents);
        case WorldShape::Type::Capsule: return SegmentToShape(a, b.a, b.b).distance <= b.radius;
    }
    return false;
}

SegmentContact SegmentToShape(const WorldShape& s, Vec3 a, Vec3 b) {
    SegmentContact out;
    // core is the sphere centre or the nearest point on the capsule's axis. A segment point 3 from
    // it with radius 1 gives distance 2, and overlap makes the distance negative.
    auto fromVector = [&](Vec3 onSeg, Vec3 core, float radius) {
        Vec3 v = onSeg - core;
        float m = v.magnitude();
        out.onSegment = onSeg;
        // When the points coincide there is no direction to normalise, so up is used.
        out.normal = m > 1e-7f ? v / m : Vec3::up();
        out.distance = m - radius;
        out.onShape = core + out.normal * radius;
    };
    switch (s.type) {
        case WorldShape::Type::Sphere:
            fromVector(ClosestPointOnSegment(a, b, s.center), s.center, s.radius);
            return out;
        case WorldShape::Type::Capsule: {
            Vec3 c1, c2;
            // The query segment goes first so that c1 lies on it and c2 on the capsule's core, as
            // fromVector expects.
            ClosestSegmentSegment(a, b, s.a, s.b, c1, c2);
            fromVector(c1, c2, s.radius);
            return out;
        }
        case WorldShape::Type::Box: break;
    }
    // Box: the squared gap along the segment is convex and piecewise quadratic; minimise it exactly on
    // each piece between the parameters where the segment crosses a face plane.
    const Vec3 h = s.halfExtents;
    Vec3 la = toLocal(s, a), dl = toLocal(s, b) - la;
    // Room for both ends plus two face crossings on each of three axes: 2 + 6 = 8.
    float cuts[8];
    int n = 0;
    cuts[n++] = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(dl[i]) < 1e-12f) continue;
        for (int sgn = -1; sgn <= 1; sgn += 2) {
            float t = (sgn * h[i] - la[i]) / dl[i];
            if (t > 0 && t < 1) cuts[n++] = t;
        }
    }
    cuts[n++] = 1;
    // The pieces are read as neighbouring pairs, so the cuts must ascend; equal cuts only make a
    // piece of no length.
    for (int i = 1; i < n; ++i)  // at most eight: insertion sort
        for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);
    float bestT = 0, bestF = boxGap2(la, h);
    for (int k = 0; k + 1 < n; ++k) {
        // No face plane is crossed within a piece, so its midpoint tells which side of each slab
        // the whole piece is on.
        float t0 = cuts[k], t1 = cuts[k + 1], mid = 0.5f * (t0 + t1);
        float A = 0, B = 0;
        for (int i = 0; i < 3; ++i) {
            float x = la[i] + mid * dl[i];
            // On an axis outside the slab the gap is off + t * dl[i]; its square adds to the A and
            // B terms, while axes inside add nothing.
            float off = x > h[i] ? la[i] - h[i] : x < -h[i] ? la[i] + h[i] : 0.f;
            if (x > h[i] || x < -h[i]) { A += dl[i] * dl[i]; B += 2 * dl[i] * off; }
        }
        // The lowest point of the parabola, held to the piece. For h = (1,1,1), la = (-3,2,0) and
        // dl = (6,0,0), the first piece has A = 36 and B = -24, so t = 1/3, where the segment
        // comes level with the box.
        float t = A > 1e-12f ? std::clamp(-B / (2 * A), t0, t1) : t0;
        for (float cand : {t, t1}) {
            float f = boxGap2(la + dl * cand, h);
            if (f < bestF) { bestF = f; bestT = cand; }
        }
    }
    // A real gap remains, so m is above about 0.000001 and the division for the normal is sound.
    if (bestF > 1e-12f) {
        Vec3 q = la + dl * bestT, p = q;
        for (int i = 0; i < 3; ++i) p[i] = std::clamp(p[i], -h[i], h[i]);
        Vec3 v = q - p;
        float m = v.magnitude();
        int clamped = 0;
        // Counts the axes on which the gap has a part: one means a face is nearest, two or three
        // an edge or corner. The tolerance grows with the box so that rounding on large boxes is
        // not counted.
        for (int i = 0; i < 3; ++i) clamped += std::fabs(v[i]) > 1e-6f * std::max(1.f, h[i]);
        out.edge = clamped >= 2;
        out.distance = m;
        out.normal = s.rotation * (v / m);
        out.onSegment = toWorld(s, q);
        out.onShape = toWorld(s, p);
        return out;
    }
    // The segment reaches into the box: push out along the shallowest axis from the point nearest the centre.
    float l2 = dl.sqrMagnitude();
    float t = l2 > 1e-12f ? std::clamp(-Vec3::Dot(la, dl) / l2, 0.f, 1.f) : 0.f;
    Vec3 q = la + dl * t;
    int axis = 0;
    float pen = kInf;
    // For h = (1,1,1) and q = (0.8,0.1,0) the depths are 0.2, 0.9 and 1, so x wins with normal +x
    // and distance -0.2. Equal depths keep the lower axis.
    for (int i = 0; i < 3; ++i) {
        float p = h[i] - std::fabs(q[i]);
        if (p < pen) { pen = p; axis = i; }
    }
    // A point level with the centre on this axis has no side of its own and is pushed out the
    // positive way.
    float sign = q[axis] >= 0 ? 1.f : -1.f;
    Vec3 ln, face = q;
    ln[axis] = sign;
    face[axis] = sign * h[axis];
    // The negative sign marks penetration, so the overlap tests that compare distance with a
    // radius accept it even at radius 0.
    out.distance = -pen;
    out.normal = s.rotation * ln;
    out.onSegment = toWorld(s, q);
    out.onShape = toWorld(s, face);
    return out;
}

}  // namespace geom
}  // namespace engine

/*
 * Builds cubic Bezier paths and answers queries about them from a flattened polyline. The
 * factories narrow down to one route: points become anchors with handles, anchors become a control
 * point list, and FromControlPoints checks that list and calls Flatten. Flatten fills three
 * parallel arrays, the vertices, their tangents and the running length, which the queries then
 * read without touching the curve again. A query by distance is turned into a fraction of the
 * length, wrapped by the end rule, located between two vertices and interpolated. The
 * closest-point queries go the other way, from a position to a vertex pair and a fraction.
 */
#include "platform/math/BezierPath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// A loop of several kilometres at the default spacing stays below this; beyond it the spacing widens.
constexpr double kMaxVertices = 1'000'000;

Vec3 Cubic(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    float u = 1.f - t;
    return p0 * (u * u * u) + p1 * (3.f * u * u * t) + p2 * (3.f * u * t * t) + p3 * (t * t * t);
}

// The result is the rate of change by t, not a unit vector, and it vanishes where handles coincide
// with their anchor; the caller has to normalise it and handle zero.
Vec3 CubicDerivative(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    float u = 1.f - t;
    return (p1 - p0) * (3.f * u * u) + (p2 - p1) * (6.f * u * t) + (p3 - p2) * (3.f * t * t);
}

// The comparison is negated so that NaN, which fails every comparison, is rejected too.
void CheckSpacing(float spacing) {
    if (!(spacing > 0.f) || !std::isfinite(spacing))
        throw std::invalid_argument("BezierPath: spacing must be a positive number, got " + std::to_string(spacing));
}

}  // namespace

// Each segment adds three points. An open path also needs its starting anchor, so 7 points make 2
// segments; a closed one borrows point 0 as the end of its last segment, so 6 points make 2. A
// single point is a valid open path with no segments.
BezierPath BezierPath::FromControlPoints(std::vector<Vec3> points, bool closed, float spacing) {
    CheckSpacing(spacing);
    size_t n = points.size();
    bool fits = closed ? (n >= 3 && n % 3 == 0) : (n >= 1 && (n - 1) % 3 == 0);
    if (!fits)
        throw std::invalid_argument("BezierPath: " + std::to_string(n) + " control points do not make " +
                                    (closed ? "a closed" : "an open") + " path");
    BezierPath path;
    path.points_ = std::move(points);
    path.closed_ = closed;
    path.spacing_ = spacing;
    path.Flatten();
    return path;
}

// An open path drops the first in handle and the last out handle, as no segment uses them: two
// anchors give 4 points. A loop keeps both, with the first in handle moved to the very end, so
// three anchors give 9. An empty list passes through here and is refused by FromControlPoints.
BezierPath BezierPath::FromAnchors(const std::vector<Anchor>& anchors, bool closed, float spacing) {
    std::vector<Vec3> points;
    for (size_t i = 0; i < anchors.size(); ++i) {
        if (i > 0) points.push_back(anchors[i].inHandle);
        points.push_back(anchors[i].position);
        if (i + 1 < anchors.size() || closed) points.push_back(anchors[i].outHandle);
    }
    if (closed && !anchors.empty()) points.push_back(anchors.front().inHandle);
    return FromControlPoints(std::move(points), closed, spacing);
}

BezierPath BezierPath::FromPoints(const std::vector<Vec3>& points, bool closed, float spacing, float handleScale) {
    size_t n = points.size();
    if (n < (closed ? 3u : 2u))
        throw std::invalid_argument("BezierPath: " + std::to_string(n) + " points are too few for " +
                                    (closed ? "a closed" : "an open") + " path");
    std::vector<Anchor> anchors(n);
    // Both handles start on the anchor, so the outer ones of an open path, which are never
    // computed, still hold a defined value.
    for (size_t i = 0; i < n; ++i) anchors[i] = {points[i], points[i], points[i]};
    // Inner anchors (all of them on a loop): handles along the bisector of the ways in and out.
    for (size_t i = 0; i < n; ++i) {
        bool hasPrev = closed || i > 0, hasNext = closed || i + 1 < n;
        if (!hasPrev || !hasNext) continue;
        // Adding n before subtracting 1 keeps the unsigned index from wrapping below zero at i =
        // 0, where the predecessor is the last point.
        Vec3 a = points[i], prev = points[(i + n - 1) % n], next = points[(i + 1) % n];
        Vec3 dir = ((next - a).normalized() + (a - prev).normalized()).normalized();
        if (dir.sqrMagnitude() < 1e-12f) dir = (next - a).normalized();  // the path doubles back
        anchors[i].outHandle = a + dir * (Vec3::Distance(a, next) * handleScale);
        anchors[i].inHandle = a - dir * (Vec3::Distance(a, prev) * handleScale);
    }
    // This has to follow the loop above, because it reads the handles computed there for the inner
    // neighbours. With only two points there is no inner anchor, so each end aims straight at the
    // other and the path is a line.
    if (!closed) {
        // End anchors aim at the neighbour's handle, so the path leaves them in a gentle curve.
        Vec3 first = points[0], second = points[1];
        Vec3 aimFirst = n > 2 ? anchors[1].inHandle : second;
        anchors[0].outHandle = first + (aimFirst - first).normalized() * (Vec3::Distance(first, second) * handleScale);
        Vec3 last = points[n - 1], beforeLast = points[n - 2];
        Vec3 aimLast = n > 2 ? anchors[n - 2].outHandle : beforeLast;
        anchors[n - 1].inHandle = last + (aimLast - last).normalized() * (Vec3::Distance(last, beforeLast) * handleScale);
    }
    return FromAnchors(anchors, closed, spacing);
}

// The empty case is tested first because a default-constructed path has no points, and (0 - 1) / 3
// + 1 in NumAnchors would count one anchor.
int BezierPath::NumSegments() const {
    int n = static_cast<int>(points_.size());
    if (n == 0) return 0;
    return closed_ ? n / 3 : (n - 1) / 3;
}

int BezierPath::NumAnchors() const {
    int n = static_cast<int>(points_.size());
    if (n == 0) return 0;
    return closed_ ? n / 3 : (n - 1) / 3 + 1;
}

Vec3 BezierPath::EvaluateSegment(int segment, float t) const {
    // An index out of range does not throw; it yields the first control point, or a default vector
    // on an empty path.
    if (segment < 0 || segment >= NumSegments()) return points_.empty() ? Vec3{} : points_.front();
    // The modulo matters only for the last segment of a loop: with 6 points, segment 1 starts at 3
    // and ends at (3 + 3) % 6 = 0.
    size_t i = static_cast<size_t>(segment) * 3, n = points_.size();
    return Cubic(points_[i], points_[i + 1], points_[i + 2], points_[(i + 3) % n], Mathf::Clamp01(t));
}

// Rebuilds the three arrays from the control points. They must stay the same size, since queries
// use one index for all of them.
void BezierPath::Flatten() {
    vertices_.clear();
    tangents_.clear();
    cumulative_.clear();
    if (points_.empty()) return;
    const int segments = NumSegments();
    const size_t n = points_.size();
    auto controls = [&](int s, int k) { return points_[(static_cast<size_t>(s) * 3 + static_cast<size_t>(k)) % n]; };

    // The control net bounds each segment's length from above; it sizes the sampling.
    std::vector<float> netLengths(static_cast<size_t>(segments));
    double totalNet = 0;
    for (int s = 0; s < segments; ++s) {
        float net = Vec3::Distance(controls(s, 0), controls(s, 1)) + Vec3::Distance(controls(s, 1), controls(s, 2)) +
                    Vec3::Distance(controls(s, 2), controls(s, 3));
        netLengths[static_cast<size_t>(s)] = net;
        totalNet += net;
    }
    // Widens the step for very long paths: a net of 200000 units at spacing 0.1 would need two
    // million vertices, so the step becomes 0.2. The member keeps the requested value, and
    // spacing() goes on reporting that.
    float spacing = std::max(spacing_, static_cast<float>(totalNet / kMaxVertices));

    auto direction = [&](int s, float t) {
        Vec3 d = CubicDerivative(controls(s, 0), controls(s, 1), controls(s, 2), controls(s, 3), t);
        if (d.sqrMagnitude() > 1e-12f) return d.normalized();
        // A handle sitting on its anchor has no derivative there: look at the nearby chord instead.
        float a = std::max(0.f, t - 1e-3f), b = std::min(1.f, t + 1e-3f);
        Vec3 chord = Cubic(controls(s, 0), controls(s, 1), controls(s, 2), controls(s, 3), b) -
                     Cubic(controls(s, 0), controls(s, 1), controls(s, 2), controls(s, 3), a);
        if (chord.sqrMagnitude() > 1e-12f) return chord.normalized();
        return (controls(s, 3) - controls(s, 0)).normalized();
    };

    // The start vertex is written once here, and the loop below adds only what follows it, so
    // neighbouring segments do not duplicate their shared anchor. A path with no segments ends up
    // with this one vertex and a forward tangent.
    vertices_.push_back(points_.front());
    tangents_.push_back(segments > 0 ? direction(0, 0.f) : Vec3::forward());
    cumulative_.push_back(0.f);
    std::vector<float> fineLengths;
    // Equal steps in t are not equal steps in length, so each segment is measured first and
    // divided afterwards. There are about eight fine samples per spacing, at least 16: a net of 1
    // at spacing 0.1 gives 80.
    for (int s = 0; s < segments; ++s) {
        // Arc length over fine samples, then vertices at equal arc steps; every anchor is a vertex.
        int fine = std::clamp(static_cast<int>(std::ceil(netLengths[static_cast<size_t>(s)] / spacing * 8.f)), 16, 1 << 20);
        // Entry j will hold the length from the start of the segment to fine sample j, with entry
        // 0 staying zero.
        fineLengths.assign(static_cast<size_t>(fine) + 1, 0.f);
        Vec3 prev = controls(s, 0);
        for (int j = 1; j <= fine; ++j) {
            Vec3 p = EvaluateSegment(s, static_cast<float>(j) / static_cast<float>(fine));
            fineLengths[static_cast<size_t>(j)] = fineLengths[static_cast<size_t>(j) - 1] + Vec3::Distance(prev, p);
            prev = p;
        }
        float arc = fineLengths.back();
        if (arc < 1e-6f) continue;  // a segment of zero length adds nothing
        // Rounding up keeps the steps at or under the spacing: an arc of 1.02 at 0.1 gives 11
        // steps of about 0.093. The small subtraction stops float noise just above a whole number
        // from adding a vertex.
        int count = std::max(1, static_cast<int>(std::ceil(arc / spacing - 1e-4f)));
        // Kept across the steps below, since the targets only grow; the fine samples are swept
        // once per segment instead of being searched again for each vertex.
        size_t j = 0;
        for (int k = 1; k <= count; ++k) {
            float t = 1.f;
            if (k < count) {
                float target = arc * static_cast<float>(k) / static_cast<float>(count);
                while (j + 1 < fineLengths.size() && fineLengths[j + 1] < target) ++j;
                float span = fineLengths[j + 1] - fineLengths[j];
                float u = span > 0.f ? (target - fineLengths[j]) / span : 0.f;
                // Places t between two fine samples in proportion to the length: j = 4 and u = 0.5
                // with 16 samples give 4.5 / 16 = 0.28125.
                t = (static_cast<float>(j) + u) / static_cast<float>(fine);
            }
            // The last step copies the anchor instead of evaluating the curve, so the next segment
            // starts exactly where this one ends.
            Vec3 p = k < count ? EvaluateSegment(s, t) : controls(s, 3);
            // Adds the straight distance between vertices, not the measured arc, so the lengths
            // agree with the polyline that queries walk. It must run before the new vertex is
            // pushed, while back() is still the previous one.
            cumulative_.push_back(cumulative_.back() + Vec3::Distance(vertices_.back(), p));
            vertices_.push_back(p);
            tangents_.push_back(direction(s, t));
        }
    }
}

// Brings time into 0..1. Loop turns 1.25 into 0.25 and -0.25 into 0.75, and exactly 1 becomes 0,
// so the full length of an open path reads as its start. Infinity has no position within a cycle
// and gives 0 there, while Stop clamps it to an end.
float BezierPath::WrapTime(float t, EndOfPathInstruction end) const {
    if (std::isnan(t)) return 0.f;
    switch (end) {
        case EndOfPathInstruction::Loop: return std::isinf(t) ? 0.f : t - std::floor(t);
        case EndOfPathInstruction::Reverse: return std::isinf(t) ? 0.f : Mathf::PingPong(t, 1.f);
        case EndOfPathInstruction::Stop: break;
    }
    return Mathf::Clamp01(t);
}

// Finds the last vertex at or before the wanted length. With lengths 0, 1, 3 and d = 2, the first
// larger entry is at 2, so the index is 1 and the fraction 0.5. At d = 3 nothing is larger, and
// the clamp gives index 1 with fraction 1, so index + 1 always exists when there are two vertices.
BezierPath::Sample BezierPath::SampleAtTime(float t01) const {
    if (vertices_.size() < 2) return {0, 0.f};
    float d = t01 * length();
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), d);
    int i = static_cast<int>(it - cumulative_.begin()) - 1;
    i = std::clamp(i, 0, static_cast<int>(vertices_.size()) - 2);
    float a = cumulative_[static_cast<size_t>(i)], b = cumulative_[static_cast<size_t>(i) + 1];
    return {i, b > a ? Mathf::Clamp01((d - a) / (b - a)) : 0.f};
}

Vec3 BezierPath::GetPointAtTime(float t, EndOfPathInstruction end) const {
    if (vertices_.empty()) return {};
    // With one vertex the sample index would be 0 and the read of i + 1 below would leave the
    // array.
    if (vertices_.size() == 1) return vertices_.front();
    Sample s = SampleAtTime(WrapTime(t, end));
    auto i = static_cast<size_t>(s.index);
    return Vec3::LerpUnclamped(vertices_[i], vertices_[i + 1], s.frac);
}

Vec3 BezierPath::GetPointAtDistance(float distance, EndOfPathInstruction end) const {
    float len = length();
    // Time is the share of the length covered, so dividing is the whole conversion; a path without
    // length uses time 0 to avoid dividing by zero.
    return GetPointAtTime(len > 0.f ? distance / len : 0.f, end);
}

Vec3 BezierPath::GetDirection(float t, EndOfPathInstruction end) const {
    if (tangents_.empty()) return Vec3::forward();
    if (tangents_.size() == 1) return tangents_.front();
    Sample s = SampleAtTime(WrapTime(t, end));
    auto i = static_cast<size_t>(s.index);
    Vec3 d = Vec3::LerpUnclamped(tangents_[i], tangents_[i + 1], s.frac).normalized();
    if (d.sqrMagnitude() > 0.f) return d;
    return (vertices_[i + 1] - vertices_[i]).normalized();  // a cusp: the tangents cancel out
}

Vec3 BezierPath::GetDirectionAtDistance(float distance, EndOfPathInstruction end) const {
    float len = length();
    return GetDirection(len > 0.f ? distance / len : 0.f, end);
}

Quat BezierPath::GetRotation(float t, EndOfPathInstruction end) const {
    return Quat::LookRotation(GetDirection(t, end), Vec3::up());
}

Quat BezierPath::GetRotationAtDistance(float distance, EndOfPathInstruction end) const {
    return Quat::LookRotation(GetDirectionAtDistance(distance, end), Vec3::up());
}

// Projects the point onto every vertex pair, so the cost grows with the vertex count. For a pair
// from x = 0 to x = 4 and a point at x = 1, the fraction is 4 / 16 = 0.25. The strict comparison
// keeps the earliest of equal candidates, so the joining point of a loop reports distance 0 and
// not the full length.
BezierPath::Sample BezierPath::Closest(Vec3 point) const {
    Sample best{0, 0.f};
    float bestSqr = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i + 1 < vertices_.size(); ++i) {
        Vec3 a = vertices_[i], ab = vertices_[i + 1] - a;
        float lenSqr = ab.sqrMagnitude();
        float f = lenSqr > 0.f ? Mathf::Clamp01(Vec3::Dot(point - a, ab) / lenSqr) : 0.f;
        float dSqr = (a + ab * f - point).sqrMagnitude();
        if (dSqr < bestSqr) {
            bestSqr = dSqr;
            best = {static_cast<int>(i), f};
        }
    }
    return best;
}

float BezierPath::GetClosestDistanceAlongPath(Vec3 point) const {
    if (vertices_.size() < 2) return 0.f;
    Sample s = Closest(point);
    auto i = static_cast<size_t>(s.index);
    return Mathf::LerpUnclamped(cumulative_[i], cumulative_[i + 1], s.frac);
}

// The far end of an open path gives 1, which Loop wraps back to the start; pass Stop when feeding
// the result to GetPointAtTime.
float BezierPath::GetClosestTimeOnPath(Vec3 point) const {
    float len = length();
    return len > 0.f ? GetClosestDistanceAlongPath(point) / len : 0.f;
}

Vec3 BezierPath::GetClosestPointOnPath(Vec3 point) const {
    if (vertices_.empty()) return {};
    if (vertices_.size() == 1) return vertices_.front();
    Sample s = Closest(point);
    auto i = static_cast<size_t>(s.index);
    return Vec3::LerpUnclamped(vertices_[i], vertices_[i + 1], s.frac);
}

}  // namespace engine

#pragma once
// An authored path of cubic Bezier segments, flattened once into evenly spaced vertices with cumulative
// lengths, so movers can ask for the point, direction and rotation at a distance along it.
#include <vector>

#include "platform/math/Quat.h"
#include "platform/math/Vec.h"

namespace engine {

// What a distance or time past either end means.
enum class EndOfPathInstruction { Loop, Reverse, Stop };

class BezierPath {
public:
    // One anchor with its two handles, all in the path's space (not offsets).
    struct Anchor {
        Vec3 position;
        Vec3 inHandle;   // control point of the segment arriving here
        Vec3 outHandle;  // control point of the segment leaving here
    };

    static constexpr float kDefaultSpacing = 0.1f;
    static constexpr float kDefaultHandleScale = 0.3f;

    BezierPath() = default;

    // Control points as [a0, out0, in1, a1, out1, in2, a2, ...]; a closed path ends with [outLast, in0].
    // Throws std::invalid_argument for a count that does not fit, or a spacing that is not positive.
    static BezierPath FromControlPoints(std::vector<Vec3> points, bool closed, float spacing = kDefaultSpacing);
    static BezierPath FromAnchors(const std::vector<Anchor>& anchors, bool closed, float spacing = kDefaultSpacing);
    // Smooth automatic handles: along the bisector of the neighbours' directions, each handleScale times as
    // long as the distance to its neighbour. Two or more points for an open path, three or more for a loop.
    static BezierPath FromPoints(const std::vector<Vec3>& points, bool closed, float spacing = kDefaultSpacing,
                                 float handleScale = kDefaultHandleScale);

    bool isClosed() const { return closed_; }
    float spacing() const { return spacing_; }
    int NumSegments() const;
    int NumAnchors() const;
    const std::vector<Vec3>& controlPoints() const { return points_; }
    // The exact curve of one segment, t in 0..1 (used to flatten; queries below read the vertices).
    Vec3 EvaluateSegment(int segment, float t) const;

    // The flattened path. A closed path repeats its first vertex at the end.
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<float>& cumulativeLengths() const { return cumulative_; }
    float length() const { return cumulative_.empty() ? 0.f : cumulative_.back(); }

    Vec3 GetPointAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    Vec3 GetPointAtTime(float t, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    // Unit tangent, pointing the way the path was authored (also while Reverse runs it backwards).
    Vec3 GetDirectionAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    Vec3 GetDirection(float t, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    // Looks along the direction with world up.
    Quat GetRotationAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    Quat GetRotation(float t, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;

    float GetClosestDistanceAlongPath(Vec3 point) const;
    float GetClosestTimeOnPath(Vec3 point) const;
    Vec3 GetClosestPointOnPath(Vec3 point) const;

private:
    struct Sample {
        int index;   // vertex before the point
        float frac;  // 0..1 toward the next vertex
    };
    void Flatten();
    float WrapTime(float t, EndOfPathInstruction end) const;
    Sample SampleAtTime(float t01) const;
    // Returns the closest vertex segment and its fraction.
    Sample Closest(Vec3 point) const;

    std::vector<Vec3> points_;
    bool closed_ = false;
    float spacing_ = kDefaultSpacing;
    std::vector<Vec3> vertices_;
    std::vector<Vec3> tangents_;
    std::vector<float> cumulative_;
};

}  // namespace engine

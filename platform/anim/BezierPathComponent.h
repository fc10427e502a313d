#pragma once
// A bezier path authored on a scene object: its points are in the object's space, so the path moves and
// turns with the object. Queries answer world-space points and directions at a distance along it.
#include <string>
#include <vector>

#include "platform/math/BezierPath.h"
#include "platform/runtime/Component.h"

namespace engine {

class BezierPathComponent : public Component {
public:
    // Authored. With `autoHandles` the points are anchors joined by smooth handles (two or more); without,
    // they are the full control points [a0, out0, in1, a1, ...].
    std::vector<Vec3> points;
    bool autoHandles = true;
    bool closed = false;
    float spacing = BezierPath::kDefaultSpacing;

    // The path is built from the authored fields at the first query; Rebuild after changing them in code.
    void Rebuild();
    // False when the authored points make no path; queries then answer the object's own position.
    bool valid() const { return valid_; }
    const BezierPath& path() const { return path_; }
    float length() const { return valid_ ? path_.length() : 0.f; }

    Vec3 GetPointAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Stop) const;
    // Unit direction in world space; the object's forward when the path is not valid.
    Vec3 GetDirectionAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Stop) const;

private:
    BezierPath path_;
    bool valid_ = false;
    bool built_ = false;
    void ensureBuilt() const;
};

}  // namespace engine

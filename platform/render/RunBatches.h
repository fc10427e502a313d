#pragma once
// Groups runs of triangles of two kinds (the canvas's plain shapes and its textured glyphs) into as few
// draws as blending allows. A run may be drawn earlier than runs it does not overlap, never earlier than
// one it does: each run joins the first batch of its kind after the last batch holding a run it
// overlaps, so every pair of overlapping runs keeps its order and the blended picture stays the same.
// Under software GL each draw and each change of program costs a state validation; a HUD of panels
// with their labels on them then needs one draw of shapes and one of glyphs instead of one per item.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::render {

struct RunBox {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // inclusive bounds of the run's vertices
};

class RunBatches {
public:
    // Assigns runs given in drawn order (kind 0 or 1, bounds). Reuses its storage across calls.
    void Group(const std::vector<uint8_t>& kinds, const std::vector<RunBox>& boxes);
    // The runs in their new drawn order, and where each batch ends in that order.
    const std::vector<uint32_t>& order() const { return order_; }
    const std::vector<uint32_t>& batchEnds() const { return batchEnds_; }
    uint8_t batchKind(size_t batch) const { return batchKinds_[batch]; }
    size_t batchCount() const { return batchEnds_.size(); }

private:
    std::vector<uint32_t> batchOf_, order_, batchEnds_;
    std::vector<uint8_t> batchKinds_;
};

}  // namespace engine::render

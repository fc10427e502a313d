#include "platform/render/RunBatches.h"

#include <algorithm>
#include <numeric>

namespace engine::render {
namespace {
// Touching bounds count as overlapping: a shared edge may still share a pixel.
bool overlaps(const RunBox& a, const RunBox& b) { return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1; }
}  // namespace

void RunBatches::Group(const std::vector<uint8_t>& kinds, const std::vector<RunBox>& boxes) {
    const size_t n = std::min(kinds.size(), boxes.size());
    batchOf_.assign(n, 0);
    batchKinds_.clear();
    for (size_t i = 0; i < n; ++i) {
        // The last batch that must be drawn before this run (or none).
        long after = -1;
        for (size_t r = 0; r < i; ++r)
            if (static_cast<long>(batchOf_[r]) > after && overlaps(boxes[r], boxes[i])) after = batchOf_[r];
        // That batch if it is of this kind (its runs are drawn in their order), else the next of this kind.
        size_t b = after < 0 ? 0 : static_cast<size_t>(after);
        while (b < batchKinds_.size() && batchKinds_[b] != kinds[i]) ++b;
        if (b == batchKinds_.size()) batchKinds_.push_back(kinds[i]);
        batchOf_[i] = static_cast<uint32_t>(b);
    }
    order_.resize(n);
    std::iota(order_.begin(), order_.end(), 0u);
    std::stable_sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) { return batchOf_[a] < batchOf_[b]; });
    batchEnds_.assign(batchKinds_.size(), 0);
    for (uint32_t i : order_) ++batchEnds_[batchOf_[i]];
    std::partial_sum(batchEnds_.begin(), batchEnds_.end(), batchEnds_.begin());
}

}  // namespace engine::render

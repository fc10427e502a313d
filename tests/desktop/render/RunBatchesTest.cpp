// The canvas's regrouping of shape and glyph runs into few draws: overlapping runs keep their order.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/render/RunBatches.h"

using engine::render::RunBatches;
using engine::render::RunBox;

namespace {

// The kind decides which runs may share a draw: a batch holds one kind only.
constexpr uint8_t kShape = 0, kGlyph = 1;

// One layout and its expected grouping. Run i has kinds[i] and boxes[i], order lists run indices
// in the sequence they are drawn, and batchKinds has one entry for each draw.
struct Case {
    const char* name;
    std::vector<uint8_t> kinds;
    std::vector<RunBox> boxes;
    std::vector<uint32_t> order;
    std::vector<uint8_t> batchKinds;
};

TEST(RunBatchesTest, GroupsRunsThatDoNotOverlap) {
    const RunBox panelA{0, 0, 100, 40}, labelA{10, 10, 90, 30}, panelB{0, 50, 100, 90}, labelB{10, 60, 90, 80};
    // In the row of panels with labels, panelB (run 2) does not meet labelA (run 1), so it may be
    // drawn earlier and join panelA: order 0, 2, 1, 3 in two draws instead of four. The badge does
    // overlap labelA, so it needs a third draw. In the last row the box shares only the corner
    // (90, 30) with labelA, and that is enough to keep them in order.
    const Case cases[] = {
        {"nothing to draw", {}, {}, {}, {}},
        {"one kind is one draw", {kShape, kShape}, {panelA, panelB}, {0, 1}, {kShape}},
        {"panels with their labels: shapes first, then glyphs", {kShape, kGlyph, kShape, kGlyph}, {panelA, labelA, panelB, labelB}, {0, 2, 1, 3}, {kShape, kGlyph}},
        {"a badge over a label stays over it", {kShape, kGlyph, kShape}, {panelA, labelA, {80, 5, 95, 20}}, {0, 1, 2}, {kShape, kGlyph, kShape}},
        {"a glyph run overlapping nothing joins the first glyphs", {kShape, kGlyph, kShape, kGlyph}, {panelA, labelA, panelB, {200, 0, 210, 10}}, {0, 2, 1, 3}, {kShape, kGlyph}},
        {"a label first needs the glyph batch first", {kGlyph, kShape, kGlyph}, {labelA, panelA, labelB}, {0, 2, 1}, {kGlyph, kShape}},
        {"touching bounds count as overlapping", {kShape, kGlyph, kShape}, {panelA, labelA, {90, 30, 120, 45}}, {0, 1, 2}, {kShape, kGlyph, kShape}},
    };
    RunBatches batches;  // one instance: its storage is reused from case to case
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        batches.Group(c.kinds, c.boxes);
        EXPECT_EQ(batches.order(), c.order);
        std::vector<uint8_t> kinds;
        for (size_t b = 0; b < batches.batchCount(); ++b) kinds.push_back(batches.batchKind(b));
        EXPECT_EQ(kinds, c.batchKinds);
        // This must hold before back() is read below. The ends are running totals into order, so
        // two batches of two runs end at 2 and 4, and the last end equals the number of runs.
        ASSERT_EQ(batches.batchEnds().size(), c.batchKinds.size());
        if (!c.batchKinds.empty()) {
            EXPECT_EQ(batches.batchEnds().back(), c.kinds.size());
        }
    }
}

// Random layouts: every run is drawn once, each batch holds one kind, and any two runs that overlap are
// drawn in their original order (the blended picture cannot change).
TEST(RunBatchesTest, OverlappingRunsKeepTheirOrderInRandomLayouts) {
    // The fixed seed gives the same number sequence on every run, so a failing layout can be
    // reproduced from its number.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(0, 300), size(1, 80);
    RunBatches batches;
    for (int layout = 0; layout < 200; ++layout) {
        const size_t n = 1 + rng() % 40;
        std::vector<uint8_t> kinds(n);
        std::vector<RunBox> boxes(n);
        for (size_t i = 0; i < n; ++i) {
            kinds[i] = static_cast<uint8_t>(rng() % 2);
            const float x = pos(rng), y = pos(rng);
            boxes[i] = {x, y, x + size(rng), y + size(rng)};
        }
        batches.Group(kinds, boxes);
        const auto& order = batches.order();
        ASSERT_EQ(order.size(), n);
        // The value n marks a run that has no place yet. As order has exactly n entries, finding a
        // place for all n runs also proves that none is drawn twice.
        std::vector<size_t> drawnAt(n, n);
        for (size_t at = 0; at < n; ++at) drawnAt[order[at]] = at;
        for (size_t i = 0; i < n; ++i) ASSERT_LT(drawnAt[i], n) << "run " << i << " is never drawn";
        // The position carries on from batch to batch, because each batch starts where the one
        // before it ended.
        size_t at = 0;
        for (size_t b = 0; b < batches.batchCount(); ++b)
            for (; at < batches.batchEnds()[b]; ++at) ASSERT_EQ(kinds[order[at]], batches.batchKind(b));
        for (size_t i = 0; i < n; ++i)
            for (size_t j = i + 1; j < n; ++j) {
                const RunBox &a = boxes[i], &b = boxes[j];
                // The comparisons include equality, to match the rule that touching bounds
                // overlap.
                const bool overlap = a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
                if (overlap) {
                    ASSERT_LT(drawnAt[i], drawnAt[j]) << "layout " << layout << ": runs " << i << " and " << j;
                }
            }
    }
}

}  // namespace

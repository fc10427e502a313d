#pragma once
// The fill of a progress bar: progress over goal, kept within 0..1. A goal of 0 (or less) has nothing to
// divide by: the bar is full once any progress is reached and empty before.
#include <algorithm>

namespace ui {

inline float FillRatio(int progress, int goal) {
    if (goal <= 0) return progress >= goal ? 1.f : 0.f;
    return std::clamp(static_cast<float>(progress) / static_cast<float>(goal), 0.f, 1.f);
}

}  // namespace ui

/*
 * Collects one record of timings per frame and sums them up in a single line at the end. Add
 * appends to three vectors together, so the same index means the same frame in each, and Report
 * relies on this to skip the same warm-up frames in all of them.
 */
#include "FrameTimes.h"

#include <algorithm>
#include <cstdio>

void FrameTimes::Add(double totalMs, const std::array<double, kParts>& partsMs, double cpuMs) {
    totals_.push_back(totalMs);
    cpu_.push_back(cpuMs);
    parts_.push_back(partsMs);
}

std::string FrameTimes::Report() const {
    // Leave out the warm-up: the first quarter of the run, at most 60 frames.
    const size_t skip = std::min<size_t>(60, totals_.size() / 4);
    // With 300 frames 60 are skipped and 240 remain; with 100 frames 25 are skipped.
    std::vector<double> t(totals_.begin() + static_cast<long>(skip), totals_.end());
    // Happens only when nothing was added, as a quarter of the run never reaches its end.
    if (t.empty()) return "frame ms: no frames";
    std::array<std::vector<double>, kParts> parts;
    for (size_t i = skip; i < parts_.size(); ++i)
        for (int p = 0; p < kParts; ++p) parts[p].push_back(parts_[i][p]);
    // Takes its own copy to sort. For an even count it gives the upper of the two middle values.
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    double mean = 0;
    for (double x : t) mean += x;
    mean /= static_cast<double>(t.size());
    std::vector<double> sorted = t;
    std::sort(sorted.begin(), sorted.end());
    // For 240 frames this is index 228 of the sorted times.
    const double p95 = sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
    const std::vector<double> cpu(cpu_.begin() + static_cast<long>(skip), cpu_.end());
    char buf[320];
    std::snprintf(buf, sizeof buf,
                  "frame ms: median %.2f mean %.2f p95 %.2f over %zu frames (step %.2f, world %.2f, copy %.2f, canvas %.2f, present %.2f; "
                  "processor %.2f in all threads)",
                  median(t), mean, p95, t.size(), median(parts[Step]), median(parts[World]), median(parts[Copy]), median(parts[Canvas]), median(parts[Present]),
                  median(cpu));
    return buf;
}

#pragma once
// Wall-clock times of the window's frames and of their parts, for `--frame-times`: the figure the
// window's speed targets are measured by. The first frames (loading, first uploads) are left out.
// The processor time of all the process's threads (software GL's raster threads included) per frame
// goes with them: on a shared machine it varies far less than the wall clock.
#include <array>
#include <string>
#include <vector>

class FrameTimes {
public:
    enum Part { Step, World, Copy, Canvas, Present, kParts };
    void Add(double totalMs, const std::array<double, kParts>& partsMs, double cpuMs);
    // "frame ms: median 7.91 mean 8.02 p95 9.10 over 240 frames (step 0.21, world 4.52, copy 0.50,
    // canvas 1.90, present 0.80; processor 14.20 in all threads)"
    std::string Report() const;

private:
    std::vector<double> totals_, cpu_;
    std::vector<std::array<double, kParts>> parts_;
};

#pragma once
// A command-line number check that, unlike CLI11's ranges, refuses NaN (which passes every comparison)
// and infinities, so a value that later becomes a frame count or a size is a real number in range.
#include <CLI/CLI.hpp>

// A finite number from `low` to `high`; with `lowExcluded`, more than `low`.
CLI::Validator FiniteNumber(double low, double high, bool lowExcluded = false);

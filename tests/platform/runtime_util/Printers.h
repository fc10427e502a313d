#pragma once
// Readable failure messages for the date types instead of gtest's byte dumps.
#include <ostream>

#include "platform/runtime/DateTime.h"
#include "platform/runtime/TimeSpan.h"

namespace engine {
inline void PrintTo(const TimeSpan& t, std::ostream* os) { *os << t.ToString(); }
inline void PrintTo(const DateTime& t, std::ostream* os) { *os << t.ToIso8601(); }
}  // namespace engine

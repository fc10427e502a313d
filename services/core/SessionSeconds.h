#pragma once
// The service root's total session time in whole seconds, as analytics "time" parameters carry it. The
// time is a stored float, so it may sit past the int range (or be NaN in a damaged save): it is truncated
// and saturated rather than cast, which would be undefined and in practice reads as -2147483648.
#include "platform/runtime/Saturating.h"
#include "services/core/PelkCore.h"

namespace pelk {

inline int WholeSessionSeconds() { return engine::SaturatingCast<int>(PelkCore::TotalSessionTime()); }

}  // namespace pelk

#pragma once
// The analytics events the game manager's files log, through the service layer's fan-out.
#include <optional>
#include <string>
#include <utility>

#include "services/core/PelkCore.h"

namespace gamemanager {
inline void LogAnalytics(const std::string& id, std::optional<pelk::EventParameters> parameters = std::nullopt) {
    pelk::PelkCore::AnalyticsManager()->LogEvent(pelk::PelkAnalyticsEvent(id, 0, std::move(parameters)));
}
}  // namespace gamemanager

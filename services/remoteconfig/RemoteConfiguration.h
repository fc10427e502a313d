#pragma once
// The local remote-configuration asset, "PelkConfigs/RemoteConfiguration": the values used before (and
// besides) the fetched ones, and the debug switch that lifts the fetch throttling.
#include <vector>

#include "platform/runtime/Asset.h"
#include "services/remoteconfig/RemoteVariable.h"

namespace pelk {

class RemoteConfiguration : public engine::Asset {
public:
    static constexpr const char* ResourcePath = "PelkConfigs/RemoteConfiguration";

    bool DebugMode = false;
    std::vector<RemoteVariable> Variables{
        {"IntIntervalBeforeThresholdSeconds", "30", false, false, 0, 30.f, RemoteVariableType::Float},
        {"IntRuleThreshold", "5", false, false, 5, 0, RemoteVariableType::Int},
        {"IntIntervalAfterThresholdLevel", "0", false, false, 0, 0, RemoteVariableType::Int},
        {"PreventIntAfterRewarded", "true", false, true, 0, 0, RemoteVariableType::Bool},
    };
};

}  // namespace pelk

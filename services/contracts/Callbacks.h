#pragma once
// Callback shapes that cross the service contracts.
#include <functional>

#include "platform/runtime/Event.h"

namespace pelk {

class BaseInitializer;

// A manager has finished initializing.
using ManagerInitialization = std::function<void()>;
using ManagerInitializationEvent = engine::Event<>;
// A module has finished its start.
using ModuleInitialization = std::function<void(BaseInitializer&)>;
using ModuleInitializationEvent = engine::Event<BaseInitializer&>;
// The end of one rewarded or interstitial request.
using RewardedVideoResult = std::function<void(bool success)>;
using InterstitialVideoResult = std::function<void(bool success)>;

}  // namespace pelk

/*
 * Lowers the render resolution once at start when the screen is wider than the cap.
 */
#include "core/boot/ResolutionLimiter.h"

#include <cmath>

#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/Serialize.h"

using namespace engine;

namespace {
const bool resolutionLimiterRegistered = RegisterComponent<ResolutionLimiter, Component>(
    "ResolutionLimiter", [](auto& t) { t.field("_maxWidth", &ResolutionLimiter::_maxWidth); });
}

void ResolutionLimiter::Start() {
    const int width = Screen::width(), height = Screen::height();
    // Narrower screens keep their resolution, and a height of 0 must not reach the division.
    if (width <= _maxWidth || height <= 0) return;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // Rounds down: 3000 by 2000 capped at 1000 has aspect 1.5, giving 666.
    const int newHeight = static_cast<int>(std::floor(static_cast<float>(_maxWidth) / aspect));
    Screen::SetResolution(_maxWidth, newHeight, true);
    Log::Info(Format::Compose("RESOLUTION set to: {0} : {1}", _maxWidth, newHeight));
}

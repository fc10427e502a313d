/*
 * Computes a canvas's scale factor from the screen size and the component's settings, without
 * changing either, and registers those settings so they can be stored by name.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/Serialize.h"

namespace engine {

float CanvasScaler::ComputeScaleFactor(float w, float h) const {
    if (uiScaleMode != ScaleMode::ScaleWithScreenSize) return scaleFactor;
    // A zero or negative size has no usable ratio: it would divide by zero or feed log2 a value
    // outside its domain, so the factor falls back to 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1;
    float sx = w / referenceResolution.x, sy = h / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(sx, sy);
        case ScreenMatchMode::Shrink: return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            // Blending in log space keeps a half match symmetric between halving and doubling.
            float lw = std::log2(sx), lh = std::log2(sy);
            // With sx = 2, sy = 0.5 and a match of 0.5 the logs are 1 and -1, their blend is 0 and
            // the factor is 1, where a plain average would give 1.25.
            return std::exp2(lw + (lh - lw) * std::clamp(matchWidthOrHeight, 0.f, 1.f));
        }
    }
}

// The initializer runs during static initialization; the bool exists only to trigger it.
static const bool scalerRegistered = [] {
    RegisterEnum<CanvasScaler::ScaleMode>({{"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
                                           {"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize},
                                           {"ConstantPhysicalSize", CanvasScaler::ScaleMode::ConstantPhysicalSize}});
    RegisterEnum<CanvasScaler::ScreenMatchMode>({{"MatchWidthOrHeight", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight},
                                                 {"Expand", CanvasScaler::ScreenMatchMode::Expand},
                                                 {"Shrink", CanvasScaler::ScreenMatchMode::Shrink}});
    RegisterComponent<CanvasScaler, Component>("CanvasScaler", [](auto& t) {
        t.field("uiScaleMode", &CanvasScaler::uiScaleMode);
        t.field("referenceResolution", &CanvasScaler::referenceResolution);
        t.field("screenMatchMode", &CanvasScaler::screenMatchMode);
        t.field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
        t.field("scaleFactor", &CanvasScaler::scaleFactor);
        t.field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
    });
    return true;
}();

}  // namespace engine

#pragma once
// Chooses a root canvas's scale factor from the screen size.
#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"

namespace engine {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 follows the width, 1 the height, in between a logarithmic blend.
    float matchWidthOrHeight = 0;
    // The factor of ConstantPixelSize (and of ConstantPhysicalSize, which has no display density here).
    float scaleFactor = 1;
    float referencePixelsPerUnit = 100;

    float ComputeScaleFactor(float screenWidth, float screenHeight) const;
};

}  // namespace engine

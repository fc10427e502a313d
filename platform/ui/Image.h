#pragma once
// A sprite drawn in its box, whole or partly filled (progress bars and radial rings).
#include <string>

#include "platform/ui/Graphic.h"

namespace engine {

struct SpriteDef;

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // fillOrigin values per method.
    enum class OriginHorizontal { Left, Right };
    enum class OriginVertical { Bottom, Top };
    enum class Origin360 { Bottom, Right, Top, Left };

    // A sprite name from the loaded atlases; empty draws a plain rectangle.
    std::string sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // 0..1 of the fill; stored as set, clamped when drawn.
    float fillAmount = 1;
    bool fillClockwise = true;
    int fillOrigin = 0;
    bool fillCenter = true;
    bool preserveAspect = false;

    const SpriteDef* spriteDef() const;
    float clampedFillAmount() const;
    // Sizes the box to the sprite's native size.
    void SetNativeSize();
    Vec2 preferredSize() const override;
};

}  // namespace engine

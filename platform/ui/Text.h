#pragma once
// A UTF-8 label (Chinese included). Drawing is the renderer's; layout needs sizes, so text is measured
// through a replaceable function: the desktop build installs its font's metrics, headless runs use
// an estimate (CJK glyphs one em wide, Latin about half an em).
#include <functional>
#include <string>
#include <string_view>

#include "platform/ui/Graphic.h"
#include "platform/ui/Rect.h"

namespace engine {

class Text : public Graphic {
public:
    enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
    enum class HorizontalWrapMode { Wrap, Overflow };
    enum class VerticalWrapMode { Truncate, Overflow };

    std::string text;
    float fontSize = 14;  // world labels use fractions of a unit (0.35)
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    bool supportRichText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    // Shrinks (or grows) the font to the largest size in min..max that fits the box.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    // The size the text is drawn at: fontSize, or the best fit for the current box.
    float effectiveFontSize() const;
    Vec2 preferredSize() const override;

    // Size of a text at a font size, wrapped at `wrapWidth` (no wrapping when <= 0).
    using MeasureFn = std::function<Vec2(std::string_view text, float fontSize, float lineSpacing, float wrapWidth)>;
    static void SetMeasure(MeasureFn fn);  // empty restores the estimate
    static Vec2 Measure(std::string_view text, float fontSize, float lineSpacing, float wrapWidth);
    static Vec2 EstimateSize(std::string_view text, float fontSize, float lineSpacing, float wrapWidth);

private:
    mutable std::string fitText_;
    mutable Vec2 fitBox_{-1, -1};
    mutable int fitMin_ = 0, fitMax_ = 0, fitSize_ = 0;
    mutable float fitSpacing_ = 0;
};

}  // namespace engine

/*
 * Measures text for layout and picks the font size that fits a box. Measure uses the installed
 * function or else EstimateSize, which decodes UTF-8 and adds up rough character widths.
 * effectiveFontSize calls Measure repeatedly in a binary search and keeps the answer in mutable
 * fields, so this const method writes to the object.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cstdint>

#include "platform/runtime/Serialize.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {

Text::MeasureFn& MeasureSlot() {
    static Text::MeasureFn fn;
    return fn;
}

// Next code point of a UTF-8 text; a malformed sequence counts as one replacement character.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
    // The caller must pass i < s.size(). Every path moves i forward by at least one byte, so a
    // loop over the text ends.
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) { ++i; return c; }
    // The high bits of the lead byte tell how many bytes follow. For E4 B8 AD, E4 means two more
    // and leaves 4; adding six bits from each gives 0x138, then 0x4E2D.
    if ((c >> 5) == 0x6) { extra = 1; cp = c & 0x1F; }
    else if ((c >> 4) == 0xE) { extra = 2; cp = c & 0x0F; }
    else if ((c >> 3) == 0x1E) { extra = 3; cp = c & 0x07; }
    else { ++i; return 0xFFFD; }
    // A sequence cut off by the end of the text uses up the rest and counts once.
    if (i + extra >= s.size()) { i = s.size(); return 0xFFFD; }
    for (int k = 1; k <= extra; ++k) {
        unsigned char b = static_cast<unsigned char>(s[i + k]);
        // Stops at the offending byte without consuming it, as it may start the next character.
        if ((b & 0xC0) != 0x80) { i += k; return 0xFFFD; }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += extra + 1;
    return cp;
}

// Widths are fractions of the font size. The replacement character 0xFFFD falls in the one-em
// range.
float AdvanceEm(uint32_t cp) {
    if (cp == ' ') return 0.3f;
    if (cp >= 0x2E80) return 1.0f;  // CJK, kana, full-width forms, emoji
    if (cp >= 'A' && cp <= 'Z') return 0.65f;
    if (cp >= '0' && cp <= '9') return 0.55f;
    return 0.5f;
}

}  // namespace

Vec2 Text::EstimateSize(std::string_view text, float fontSize, float lineSpacing, float wrapWidth) {
    float em = fontSize;
    float lineHeight = em * 1.15f * lineSpacing;
    float width = 0, line = 0;
    // Empty text has no height, while each newline opens another line, so "a\n" counts as two.
    int lines = text.empty() ? 0 : 1;
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = NextCodePoint(text, i);
        if (cp == '\n') {
            width = std::max(width, line);
            line = 0;
            ++lines;
            continue;
        }
        float adv = AdvanceEm(cp) * em;
        // Breaks between any two characters, not at words. At size 10 and wrap width 12, "AB"
        // needs 13, so B moves down and the result is 6.5 by 23. The line > 0 test keeps a
        // character wider than the wrap width from leaving an empty line before it.
        if (wrapWidth > 0 && line > 0 && line + adv > wrapWidth) {
            width = std::max(width, line);
            line = 0;
            ++lines;
        }
        line += adv;
    }
    width = std::max(width, line);
    return {width, lines * lineHeight};
}

void Text::SetMeasure(MeasureFn fn) { MeasureSlot() = std::move(fn); }

Vec2 Text::Measure(std::string_view text, float fontSize, float lineSpacing, float wrapWidth) {
    auto& fn = MeasureSlot();
    return fn ? fn(text, fontSize, lineSpacing, wrapWidth) : EstimateSize(text, fontSize, lineSpacing, wrapWidth);
}

float Text::effectiveFontSize() const {
    if (!resizeTextForBestFit) return fontSize;
    Rect r = rectTransform().rect();
    Vec2 box = r.size();
    // Each search step measures the whole text, so an earlier answer is reused while these values
    // are unchanged.
    if (fitText_ == text && fitBox_ == box && fitMin_ == resizeTextMinSize && fitMax_ == resizeTextMaxSize &&
        fitSpacing_ == lineSpacing)
        return static_cast<float>(fitSize_);
    // Keeps the range at sizes of 1 or more and never empty: a minimum of 0 with a maximum of -5
    // becomes 1 to 1.
    int lo = std::max(1, resizeTextMinSize), hi = std::max(lo, resizeTextMaxSize);
    float wrap = horizontalOverflow == HorizontalWrapMode::Wrap ? box.x : 0;
    auto fits = [&](int size) {
        Vec2 s = Measure(text, static_cast<float>(size), lineSpacing, wrap);
        // The small slack keeps float rounding from rejecting an exact fit.
        return s.x <= box.x + 0.01f && s.y <= box.y + 0.01f;
    };
    // Fitting is monotonic in the size, so search for the largest size that fits.
    int best = lo;
    // From 10 to 40 with 22 the largest fit, this tries 25, 17, 21, 23 and 22. If nothing fits,
    // best stays at the lower bound.
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        if (fits(mid)) { best = mid; lo = mid + 1; }
        else hi = mid - 1;
    }
    fitText_ = text;
    fitBox_ = box;
    // Stores the fields as set, not lo and hi, which the search has moved; the check above
    // compares the same raw fields.
    fitMin_ = resizeTextMinSize;
    fitMax_ = resizeTextMaxSize;
    fitSpacing_ = lineSpacing;
    fitSize_ = best;
    return static_cast<float>(best);
}

// Uses fontSize and no wrapping even when best fit is on, so the result does not depend on the
// current box.
Vec2 Text::preferredSize() const { return Measure(text, fontSize, lineSpacing, 0); }

static const bool textRegistered = [] {
    RegisterEnum<TextAnchor>({{"UpperLeft", TextAnchor::UpperLeft},
                              {"UpperCenter", TextAnchor::UpperCenter},
                              {"UpperRight", TextAnchor::UpperRight},
                              {"MiddleLeft", TextAnchor::MiddleLeft},
                              {"MiddleCenter", TextAnchor::MiddleCenter},
                              {"MiddleRight", TextAnchor::MiddleRight},
                              {"LowerLeft", TextAnchor::LowerLeft},
                              {"LowerCenter", TextAnchor::LowerCenter},
                              {"LowerRight", TextAnchor::LowerRight}});
    RegisterEnum<Text::FontStyle>({{"Normal", Text::FontStyle::Normal},
                                   {"Bold", Text::FontStyle::Bold},
                                   {"Italic", Text::FontStyle::Italic},
                                   {"BoldAndItalic", Text::FontStyle::BoldAndItalic}});
    RegisterEnum<Text::HorizontalWrapMode>({{"Wrap", Text::HorizontalWrapMode::Wrap}, {"Overflow", Text::HorizontalWrapMode::Overflow}});
    RegisterEnum<Text::VerticalWrapMode>({{"Truncate", Text::VerticalWrapMode::Truncate}, {"Overflow", Text::VerticalWrapMode::Overflow}});
    RegisterComponent<Text, Graphic>("Text", [](auto& t) {
        t.field("text", &Text::text);
        t.field("fontSize", &Text::fontSize);
        t.field("fontStyle", &Text::fontStyle);
        t.field("alignment", &Text::alignment);
        t.field("lineSpacing", &Text::lineSpacing);
        t.field("supportRichText", &Text::supportRichText);
        t.field("horizontalOverflow", &Text::horizontalOverflow);
        t.field("verticalOverflow", &Text::verticalOverflow);
        t.field("resizeTextForBestFit", &Text::resizeTextForBestFit);
        t.field("resizeTextMinSize", &Text::resizeTextMinSize);
        t.field("resizeTextMaxSize", &Text::resizeTextMaxSize);
    });
    return true;
}();

}  // namespace engine

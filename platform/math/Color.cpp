/*
 * Converts colours between linear and sRGB, RGB and HSV, floats and bytes, and to and from HTML
 * text. Text and named colours are assembled as 8-bit channels in Color32 and then widened to
 * floats; writing text goes the opposite way, through the clamping and rounding of ToByte. The
 * conversions keep no state beyond a constant name table.
 */
#include "platform/math/Color.h"

#include <array>
#include <cctype>
#include <cmath>

namespace engine {

namespace {

// The sRGB decoding curve: a straight piece near black and a power above it. Negative input takes
// the straight piece, so pow never sees a negative base. Values above 1 follow the power curve
// unclamped.
float ToLinear(float c) {
    if (c <= 0.04045f) return c / 12.92f;
    return std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float ToGamma(float c) {
    if (c <= 0.0031308f) return c * 12.92f;
    return 1.055f * std::pow(c, 1.f / 2.4f) - 0.055f;
}

// Returns -1 for anything that is not a hex digit, which TryParseHtml uses to reject the text.
int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// Rounds to the nearest step instead of truncating, so a byte divided by 255 comes back as the
// same byte.
std::uint8_t ToByte(float c) {
    if (!(c > 0.f)) return 0;  // also NaN, which would not survive the cast
    return static_cast<std::uint8_t>(std::nearbyint(std::min(c, 1.f) * 255.f));
}

struct NamedColor {
    const char* name;
    std::uint32_t rgba;
};

// The basic HTML colour names, the ones authored text is likely to use.
constexpr std::array<NamedColor, 22> kNamedColors{{
    {"red", 0xff0000ff},     {"cyan", 0x00ffffff},    {"blue", 0x0000ffff},   {"darkblue", 0x0000a0ff},
    {"lightblue", 0xadd8e6ff}, {"purple", 0x800080ff}, {"yellow", 0xffff00ff}, {"lime", 0x00ff00ff},
    {"fuchsia", 0xff00ffff}, {"white", 0xffffffff},   {"silver", 0xc0c0c0ff}, {"grey", 0x808080ff},
    {"gray", 0x808080ff},    {"black", 0x000000ff},   {"orange", 0xffa500ff}, {"brown", 0xa52a2aff},
    {"maroon", 0x800000ff},  {"green", 0x008000ff},   {"olive", 0x808000ff},  {"navy", 0x000080ff},
    {"teal", 0x008080ff},    {"magenta", 0xff00ffff},
}};

// Red sits in the top byte and alpha in the lowest; each cast keeps just the low 8 bits after the
// shift. Orange, 0xffa500ff, unpacks to 255, 165, 0, 255.
Color FromRgba(std::uint32_t v) {
    return Color32(static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                   static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v))
        .toColor();
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

}  // namespace

// Channels may differ by just under 0.00001 in total distance. One 8-bit step is about 0.0039, so
// colours from different bytes still compare unequal.
bool Color::operator==(const Color& o) const {
    float dr = r - o.r, dg = g - o.g, db = b - o.b, da = a - o.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

Color Color::linear() const { return {ToLinear(r), ToLinear(g), ToLinear(b), a}; }
Color Color::gamma() const { return {ToGamma(r), ToGamma(g), ToGamma(b), a}; }

void Color::RGBToHSV(Color c, float& h, float& s, float& v) {
    float maxC = std::max(c.r, std::max(c.g, c.b));
    float minC = std::min(c.r, std::min(c.g, c.b));
    float delta = maxC - minC;
    v = maxC;
    // Black and greys leave here, before delta or the maximum is used as a divisor.
    if (maxC <= 0.f || delta <= 0.f) {
        h = 0.f;
        s = 0.f;
        return;
    }
    s = delta / maxC;
    // Hue in sixths of the circle, measured from the dominant channel's sector.
    float sixths;
    if (c.r >= c.g && c.r >= c.b) sixths = (c.g - c.b) / delta;
    else if (c.g >= c.b) sixths = 2.f + (c.b - c.r) / delta;
    else sixths = 4.f + (c.r - c.g) / delta;
    // Orange (1, 0.5, 0) gives 0.5 sixths, a hue of about 0.083. A red leaning to blue, (1, 0,
    // 0.5), gives -0.5 sixths, and adding a full turn makes it about 0.917.
    h = sixths / 6.f;
    if (h < 0.f) h += 1.f;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    if (s <= 0.f) {
        float g = hdr ? v : Mathf::Clamp01(v);
        return {g, g, g, 1.f};
    }
    float hh = (h - std::floor(h)) * 6.f;  // hue wraps: 1 is red again
    int sector = static_cast<int>(hh);
    // A tiny negative hue can round to exactly 6 after wrapping. Capping the sector leaves f at 1,
    // which makes q equal p and still yields red.
    if (sector > 5) sector = 5;
    float f = hh - static_cast<float>(sector);
    // Within a sector one channel stays at v and one at p, the lowest, while the third falls along
    // q or climbs along t. Hue 0.75 gives 4.5: sector 4, halfway, with red climbing.
    float p = v * (1.f - s), q = v * (1.f - s * f), t = v * (1.f - s * (1.f - f));
    Color c;
    switch (sector) {
        case 0: c = {v, t, p, 1.f}; break;
        case 1: c = {q, v, p, 1.f}; break;
        case 2: c = {p, v, t, 1.f}; break;
        case 3: c = {p, q, v, 1.f}; break;
        case 4: c = {t, p, v, 1.f}; break;
        default: c = {v, p, q, 1.f}; break;
    }
    if (!hdr) {
        c.r = Mathf::Clamp01(c.r);
        c.g = Mathf::Clamp01(c.g);
        c.b = Mathf::Clamp01(c.b);
    }
    return c;
}

// The result is assigned only after the whole text has been accepted, which is what keeps it
// untouched on failure.
bool Color::TryParseHtml(std::string_view text, Color& out) {
    if (text.empty()) return false;
    if (text[0] != '#') {
        for (const auto& named : kNamedColors) {
            if (EqualsIgnoreCase(text, named.name)) {
                out = FromRgba(named.rgba);
                return true;
            }
        }
        return false;
    }
    std::string_view hex = text.substr(1);
    int digits[8];
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return false;
    for (size_t i = 0; i < hex.size(); ++i) {
        digits[i] = HexDigit(hex[i]);
        if (digits[i] < 0) return false;
    }
    // Alpha starts opaque and is overwritten only when the text has a fourth channel.
    std::uint8_t ch[4] = {0, 0, 0, 255};
    if (hex.size() <= 4) {
        // Short form: each digit is doubled ("#f80" is "#ff8800").
        for (size_t i = 0; i < hex.size(); ++i) ch[i] = static_cast<std::uint8_t>(digits[i] * 17);
    } else {
        for (size_t i = 0; i < hex.size() / 2; ++i)
            ch[i] = static_cast<std::uint8_t>(digits[2 * i] * 16 + digits[2 * i + 1]);
    }
    out = Color32(ch[0], ch[1], ch[2], ch[3]).toColor();
    return true;
}

std::string Color::ToHtml(Color c, bool withAlpha) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    Color32 b = Color32::FromColor(c);
    std::uint8_t ch[4] = {b.r, b.g, b.b, b.a};
    std::string s = "#";
    for (int i = 0; i < (withAlpha ? 4 : 3); ++i) {
        // High half of the byte first: 165 is 10 * 16 + 5 and becomes "A5".
        s += kHex[ch[i] >> 4];
        s += kHex[ch[i] & 15];
    }
    return s;
}

Color32 Color32::FromColor(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Color32 Color32::Lerp(Color32 x, Color32 y, float t) {
    // With t held in 0..1 each mix stays between its two bytes, so the cast cannot overflow.
    t = Mathf::Clamp01(t);
    auto mix = [t](std::uint8_t p, std::uint8_t q) {
        return static_cast<std::uint8_t>(std::nearbyint(p + (static_cast<float>(q) - p) * t));
    };
    return {mix(x.r, y.r), mix(x.g, y.g), mix(x.b, y.b), mix(x.a, y.a)};
}

}  // namespace engine

#pragma once
// Which characters of a text the font cannot draw (it would show them as "?"), and the draw-time log
// that names each such text once.
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

struct ImFont;

namespace engine::render {

// The code points of `text` that need a glyph and that `font` has none of.
std::vector<char32_t> MissingGlyphs(const ImFont& font, std::string_view text);

class MissingGlyphLog {
public:
    // Logs "[DESKTOP] Missing glyphs in \"{text}\"" the first time a text with a missing glyph is drawn.
    void Check(const ImFont& font, const std::string& text);

private:
    std::unordered_set<std::string> checked_;
};

}  // namespace engine::render

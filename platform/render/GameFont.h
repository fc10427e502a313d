#pragma once
// The game's font: the CJK face with exactly the glyphs the interface can show (ASCII, the texts code
// registers with UiTexts, and the non-ASCII texts of the assets). Built into an ImGui font atlas; needs
// no window, so tests build it too.
#include <string>
#include <vector>

struct ImFont;
struct ImFontAtlas;

namespace engine::render {

struct GameFont {
    ImFont* font = nullptr;
    bool cjk = false;                // the CJK face was found
    std::vector<char32_t> missing;  // code points asked for that the face has no glyph of
};

// Adds the game's font to `atlas` and builds it. Logs one warning naming every code point without a
// glyph (and one when the CJK face is missing).
GameFont BuildGameFont(ImFontAtlas& atlas, const std::vector<std::string>& assetTexts);

// Every non-ASCII text in the JSON files under `dir` (so authored Chinese labels get their glyphs).
std::vector<std::string> CollectAssetTexts(const std::string& dir);

}  // namespace engine::render

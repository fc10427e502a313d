#pragma once
// The game's font: the CJK face with exactly the glyphs the interface can show (ASCII, the code's texts
// gathered at build time and those registered with UiTexts, and the assets' texts). Built into an ImGui
// font atlas; needs no window, so tests build it too.
#include <string>
#include <vector>

#include "platform/render/AssetTexts.h"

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

}  // namespace engine::render

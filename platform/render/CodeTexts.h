#pragma once
// Every string literal of the game's code that holds a character beyond ASCII, gathered at build time
// (cmake/tools/CollectCodeTexts.cpp), so the font atlas has the glyphs of every text the code can show.
#include <vector>

namespace engine::render {

struct CodeText {
    const char* file;  // the source file, from the repository's root
    const char* text;  // UTF-8, escapes decoded
};

const std::vector<CodeText>& CodeTexts();

}  // namespace engine::render

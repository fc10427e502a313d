#pragma once
// The texts authored in the assets that the font atlas must hold glyphs for.
#include <string>
#include <vector>

namespace engine::render {

// Every string beyond ASCII in the JSON files under `dir`, as the game reads it (escapes such as \u6469
// decoded). A file that is not valid JSON gives its raw bytes, with a warning.
std::vector<std::string> CollectAssetTexts(const std::string& dir);

}  // namespace engine::render

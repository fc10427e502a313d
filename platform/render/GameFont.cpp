#include "platform/render/GameFont.h"

#include <imgui/imgui.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/runtime/Log.h"
#include "platform/ui/UiTexts.h"

namespace engine::render {
namespace {
const char* kCjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// Characters that never need a glyph: line breaks and the like.
bool NeedsGlyph(char32_t cp) { return cp >= 0x20 && cp != 0xFFFD && cp != 0xFEFF; }
}  // namespace

std::vector<std::string> CollectAssetTexts(const std::string& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec); it != std::filesystem::recursive_directory_iterator();
         it.increment(ec)) {
        if (ec) break;
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        std::ifstream f(it->path(), std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        std::string s = ss.str();
        for (unsigned char c : s)
            if (c >= 0x80) { out.push_back(s); break; }
    }
    return out;
}

GameFont BuildGameFont(ImFontAtlas& atlas, const std::vector<std::string>& assetTexts) {
    GameFont out;
    std::vector<std::string> texts = UiTexts::All();
    texts.insert(texts.end(), assetTexts.begin(), assetTexts.end());
    ImFontGlyphRangesBuilder builder;
    builder.AddRanges(atlas.GetGlyphRangesDefault());
    std::set<char32_t> wanted;
    for (const std::string& t : texts) {
        builder.AddText(t.c_str(), t.c_str() + t.size());
        for (char32_t cp : DecodeUtf8(t))
            if (cp >= 0x80 && NeedsGlyph(cp)) wanted.insert(cp);
    }
    // The ranges must outlive the atlas build; the atlas keeps pointing at them.
    static ImVector<ImWchar> ranges;
    ranges.clear();
    builder.BuildRanges(&ranges);
    if (std::filesystem::exists(kCjkFont)) {
        out.font = atlas.AddFontFromFileTTF(kCjkFont, 40.f, nullptr, ranges.Data);
        out.cjk = out.font != nullptr;
    }
    if (!out.font) {
        Log::Warning(std::string("[DESKTOP] CJK font not found at ") + kCjkFont + "; Chinese texts will not show");
        ImFontConfig cfg;
        cfg.SizePixels = 26.f;
        out.font = atlas.AddFontDefault(&cfg);
    }
    atlas.Build();
    for (char32_t cp : wanted)
        if (cp > 0xFFFF || !out.font->FindGlyphNoFallback(static_cast<ImWchar>(cp))) out.missing.push_back(cp);
    if (!out.missing.empty()) {
        std::string names;
        for (char32_t cp : out.missing) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%sU+%04X", names.empty() ? "" : " ", static_cast<unsigned>(cp));
            names += buf;
        }
        Log::Warning("[DESKTOP] the font has no glyph for " + names);
    }
    return out;
}

}  // namespace engine::render

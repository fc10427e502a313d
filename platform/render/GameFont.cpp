/*
 * Collects the interface's texts, bakes an atlas from the characters they use, then checks the
 * same texts against the finished font. The order matters: ranges come before the font, the font
 * before the build, and glyph lookups after it. The returned font belongs to the atlas.
 */
#include "platform/render/GameFont.h"

#include <imgui/imgui.h>

#include <cstdio>
#include <filesystem>
#include <set>

#include "platform/render/CodeTexts.h"
#include "platform/render/GlyphCheck.h"
#include "platform/runtime/Log.h"
#include "platform/ui/UiTexts.h"

namespace engine::render {
namespace {
const char* kCjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
}  // namespace

GameFont BuildGameFont(ImFontAtlas& atlas, const std::vector<std::string>& assetTexts) {
    GameFont out;
    std::vector<std::string> texts = UiTexts::All();
    for (const CodeText& t : CodeTexts()) texts.emplace_back(t.text);
    texts.insert(texts.end(), assetTexts.begin(), assetTexts.end());
    ImFontGlyphRangesBuilder builder;
    builder.AddRanges(atlas.GetGlyphRangesDefault());
    for (const std::string& t : texts) builder.AddText(t.c_str(), t.c_str() + t.size());
    // The ranges must outlive the atlas build; the atlas keeps pointing at them.
    static ImVector<ImWchar> ranges;
    // BuildRanges appends and ends with a zero, so ranges left from an earlier call would stop the
    // reader before the new ones.
    ranges.clear();
    builder.BuildRanges(&ranges);
    if (std::filesystem::exists(kCjkFont)) {
        out.font = atlas.AddFontFromFileTTF(kCjkFont, 40.f, nullptr, ranges.Data);
        out.cjk = out.font != nullptr;
    }
    // Reached with no file as well as with a file that gave no font; cjk stays false in both
    // cases.
    if (!out.font) {
        Log::Warning(std::string("[DESKTOP] CJK font not found at ") + kCjkFont + "; Chinese texts will not show");
        ImFontConfig cfg;
        cfg.SizePixels = 26.f;
        out.font = atlas.AddFontDefault(&cfg);
    }
    atlas.Build();
    // MissingGlyphs drops repeats only within one text; the set drops them across texts and sorts
    // the rest.
    std::set<char32_t> missing;
    for (const std::string& t : texts)
        for (char32_t cp : MissingGlyphs(*out.font, t)) missing.insert(cp);
    out.missing.assign(missing.begin(), missing.end());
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

#include "platform/render/GlyphCheck.h"

#include <imgui/imgui.h>

#include <algorithm>

#include "platform/runtime/Log.h"
#include "platform/runtime/LogExcerpt.h"
#include "platform/ui/UiTexts.h"

namespace engine::render {
namespace {
// Line breaks and the like need no glyph; neither do the marks of a broken or BOM-prefixed text.
bool NeedsGlyph(char32_t cp) { return cp >= 0x20 && cp != 0xFFFD && cp != 0xFEFF; }
// Checked texts are remembered to log each once; texts that change every frame (counters) would grow
// the set without end, so it starts over past this size (logging a text again at most that often).
constexpr size_t kMaxRemembered = 4096;
}  // namespace

std::vector<char32_t> MissingGlyphs(const ImFont& font, std::string_view text) {
    std::vector<char32_t> out;
    for (char32_t cp : DecodeUtf8(text)) {
        if (!NeedsGlyph(cp)) continue;
        const bool has = cp <= 0xFFFF && font.FindGlyphNoFallback(static_cast<ImWchar>(cp)) != nullptr;
        if (!has && std::find(out.begin(), out.end(), cp) == out.end()) out.push_back(cp);
    }
    return out;
}

void MissingGlyphLog::Check(const ImFont& font, const std::string& text) {
    // ASCII is always in the atlas: only texts beyond it can miss a glyph.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) return;
    if (checked_.count(text)) return;
    if (checked_.size() >= kMaxRemembered) checked_.clear();
    checked_.insert(text);
    if (!MissingGlyphs(font, text).empty()) Log::Warning("[DESKTOP] Missing glyphs in \"" + LogExcerpt(text) + "\"");
}

}  // namespace engine::render

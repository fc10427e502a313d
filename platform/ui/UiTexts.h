#pragma once
// The texts that code writes into the interface (not those authored in assets): the desktop font atlas
// holds glyphs only for the characters it is told about, so each file that writes such a text
// registers it, typically from a static initializer:
//   const bool kTexts = engine::UiTexts::Register({"免费", "潮流"});
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class UiTexts {
public:
    // Adds texts (kept once each). Answers true, for use in static initializers.
    static bool Register(std::string_view text);
    static bool Register(std::initializer_list<std::string_view> texts);
    // Every registered text, in registration order.
    static std::vector<std::string> All();
};

// The Unicode code points of a UTF-8 text; a malformed byte counts as U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view text);

}  // namespace engine

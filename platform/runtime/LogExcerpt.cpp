/*
 * Shortens long text by counting the bytes that start a UTF-8 character.
 */
#include "platform/runtime/LogExcerpt.h"

namespace engine {
namespace {
bool continues(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }
}  // namespace

std::string LogExcerpt(std::string_view text, std::size_t limit) {
    std::size_t characters = 0, cut = text.size();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (continues(text[i])) continue;
        // With limit 2, "aéb" is cut at byte 3, where the third character starts, keeping "aé".
        if (characters == limit) cut = i;
        ++characters;
    }
    if (characters <= limit) return std::string(text);
    return std::string(text.substr(0, cut)) + "... (" + std::to_string(characters) + " characters)";
}

}  // namespace engine

/*
 * Scans JSON text once for nesting depth and parses it only when that passes, with exceptions off
 * so that bad text returns as a discarded value.
 */
#include "platform/runtime/JsonDepth.h"

#include <nlohmann/json.hpp>

namespace engine {

bool JsonNestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;  // the escaped character, a quote included, is part of the string
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Tested after the increment, so exactly `limit` levels pass: with limit 2, "[[" is
            // accepted and a third '[' returns true.
            if (++depth > limit) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Closers at depth 0 are skipped, or "]]" would hide two later levels.
            --depth;
        }
    }
    return false;
}

nlohmann::json ParseOutsideJson(std::string_view text, std::string* problem) {
    if (JsonNestsDeeperThan(text)) {
        if (problem) *problem = "not valid JSON: nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() && problem) *problem = "not valid JSON";
    return j;
}

}  // namespace engine

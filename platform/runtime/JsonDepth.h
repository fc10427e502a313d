#pragma once
// JSON text from outside the game: the player's own files (remote-config.json, the settings file), records
// read back from the preferences (quests, the store ledger) and remote values that replace assets. Reading,
// copying or dumping a parsed value recurses once per level of nesting, so text nested tens of thousands
// deep would overflow the stack; it is refused from its text alone, before any tree is built.
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// Deeper than anything the game writes or authors (a few levels), far below what the stack can take.
inline constexpr int kMaxJsonDepth = 64;

// True when the arrays and objects of `text` nest deeper than `limit`. Brackets inside strings do not
// count; the text need not be valid JSON.
bool JsonNestsDeeperThan(std::string_view text, int limit = kMaxJsonDepth);

// Parses JSON text from outside the game. A discarded value when the text is not valid JSON or nests
// deeper than kMaxJsonDepth; `problem` (when given) then says which, e.g. "not valid JSON".
nlohmann::json ParseOutsideJson(std::string_view text, std::string* problem = nullptr);

}  // namespace engine

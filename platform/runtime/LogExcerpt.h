#pragma once
// A text quoted into a log line, cut to its first characters: a remote value or a file's text can be
// megabytes long, and a line per launch holding all of it would fill the log.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

constexpr std::size_t kLogExcerptCharacters = 200;

// The text itself when it has at most `limit` characters (UTF-8 code points); otherwise its first `limit`
// characters, never cutting one in half, followed by "... (N characters)" with the whole length.
std::string LogExcerpt(std::string_view text, std::size_t limit = kLogExcerptCharacters);

}  // namespace engine

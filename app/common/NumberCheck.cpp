/*
 * Builds a CLI11 validator that parses the whole argument as a double and compares it with the
 * bounds. The range text is made once and serves both the error messages and the help.
 */
#include "NumberCheck.h"

#include <cmath>
#include <cstdlib>

#include "platform/runtime/Format.h"

CLI::Validator FiniteNumber(double low, double high, bool lowExcluded) {
    const std::string range = lowExcluded ? "above " + engine::Format::ToText(low) + ", up to " + engine::Format::ToText(high)
                                          : "from " + engine::Format::ToText(low) + " to " + engine::Format::ToText(high);
    return CLI::Validator(
        [low, high, lowExcluded, range](std::string& text) -> std::string {
            char* end = nullptr;
            const double v = text.empty() ? 0 : std::strtod(text.c_str(), &end);
            // `end` must reach the text's end, so "5x" is refused. Empty text is tested first
            // because `end` is still null then.
            if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v))
                return "'" + text + "' is not a number; expected a number " + range;
            if (v > high || v < low || (lowExcluded && v == low)) return "'" + text + "' is out of range; expected a number " + range;
            return {};
        },
        "NUMBER " + range);
}

/*
 * Passes the number to the platform's formatter, asking for zero decimals.
 */
#include "core/utils/StringExtensions.h"

#include "platform/runtime/Format.h"

std::string StringExtensions::ToCommaSeparatedText(int32_t value) { return engine::Format::FormatN(value, 0); }

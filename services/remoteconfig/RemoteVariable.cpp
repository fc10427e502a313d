/*
 * Turns authored configuration texts into typed values and registers the types for loading from
 * assets. Make picks a parser by the declared type; the number parsers trim blanks and accept a
 * text only if all of the rest is consumed. A text that fails gives no record at all, so callers
 * never see a half-parsed value. The registrations at the end run during static initialization.
 */
#include "services/remoteconfig/RemoteVariable.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/runtime/Serialize.h"
#include "services/remoteconfig/RemoteConfiguration.h"

namespace pelk {

namespace {
// The result is a view into the caller's characters and must not outlive them. The casts matter
// because std::isspace is undefined for negative char values.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Integer texts as the platform's parser takes them: blanks around, an optional sign, digits.
bool ParseInt32(std::string_view text, int32_t& out) {
    text = Trim(text);
    // std::from_chars does not accept a leading plus sign, so it is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // Both tests are needed: "12abc" parses as 12 but stops at the a, and "3000000000" is consumed
    // whole but exceeds 32 bits.
    return ec == std::errc() && end == text.data() + text.size();
}

// Decimal or exponent texts in the invariant culture; out-of-range values are errors, not infinities.
bool ParseFloat32(std::string_view text, float& out) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    // The text is read as a double and then checked against the float range: 1e39 fits a double
    // but is refused here.
    if (std::isfinite(v) && std::fabs(v) > 3.4028234663852886e38) return false;
    out = static_cast<float>(v);
    return true;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

std::string ToString(RemoteVariableType type) {
    switch (type) {
        case RemoteVariableType::Int: return "Int";
        case RemoteVariableType::Float: return "Float";
        case RemoteVariableType::String: return "String";
        case RemoteVariableType::Bool: return "Bool";
    }
    // A number outside the enum prints as itself, so 7 gives "7", and an error message can still
    // show it.
    return std::to_string(static_cast<int32_t>(type));
}

std::optional<RemoteVariable> RemoteVariable::Make(const std::string& key, const std::string& text,
                                                   bool updateOnRefresh, RemoteVariableType type) {
    RemoteVariable v;
    v.Key = key;
    v.StringValue = text;
    v.UpdateOnRefresh = updateOnRefresh;
    v.Type = type;
    switch (type) {
        case RemoteVariableType::Int:
            if (!ParseInt32(text, v.IntegerValue)) return std::nullopt;
            break;
        case RemoteVariableType::Float:
            if (!ParseFloat32(text, v.FloatValue)) return std::nullopt;
            break;
        case RemoteVariableType::Bool: {
            std::string t = Lower(Trim(text));
            // "false" needs no assignment because the field starts false; other texts, such as
            // "1", are refused.
            if (t == "true") v.BooleanValue = true;
            else if (t != "false") return std::nullopt;
            break;
        }
        case RemoteVariableType::String:
            break;
        // A type number that matches no enumerator gives no record.
        default:
            return std::nullopt;
    }
    return v;
}

namespace {
// Types are registered from the inside out: the enum, the record that uses it, then the asset that
// holds a list of records.
const bool remoteVariableRegistered = [] {
    engine::RegisterEnum<RemoteVariableType>({{"Int", RemoteVariableType::Int},
                                              {"Float", RemoteVariableType::Float},
                                              {"String", RemoteVariableType::String},
                                              {"Bool", RemoteVariableType::Bool}});
    engine::RegisterRecord<RemoteVariable>("RemoteVariable", [](auto& t) {
        t.field("Key", &RemoteVariable::Key);
        t.field("StringValue", &RemoteVariable::StringValue);
        t.field("UpdateOnRefresh", &RemoteVariable::UpdateOnRefresh);
        t.field("BooleanValue", &RemoteVariable::BooleanValue);
        t.field("IntegerValue", &RemoteVariable::IntegerValue);
        t.field("FloatValue", &RemoteVariable::FloatValue);
        t.field("Type", &RemoteVariable::Type);
    });
    engine::RegisterAsset<RemoteConfiguration>("RemoteConfiguration", [](auto& t) {
        t.field("DebugMode", &RemoteConfiguration::DebugMode);
        t.field("Variables", &RemoteConfiguration::Variables);
    });
    return true;
}();
}  // namespace

}  // namespace pelk

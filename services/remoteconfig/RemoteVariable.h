#pragma once
// One locally authored remote-configuration value: its key, its text and the value parsed by type.
#include <cstdint>
#include <optional>
#include <string>

namespace pelk {

enum class RemoteVariableType : int32_t { Int = 0, Float = 1, String = 2, Bool = 3 };

// "Int", "Float", "String", "Bool".
std::string ToString(RemoteVariableType type);

struct RemoteVariable {
    std::string Key;
    std::string StringValue;   // as authored
    bool UpdateOnRefresh = false;  // carried along, never read
    bool BooleanValue = false;     // set only for Bool
    int32_t IntegerValue = 0;      // set only for Int
    float FloatValue = 0;          // set only for Float
    RemoteVariableType Type = RemoteVariableType::Int;

    // Parses `text` by `type`: a 32-bit integer, a 32-bit float, or "true"/"false" in any letter case;
    // a text is taken as it is. Empty when the text does not parse.
    static std::optional<RemoteVariable> Make(const std::string& key, const std::string& text, bool updateOnRefresh,
                                              RemoteVariableType type);
};

}  // namespace pelk

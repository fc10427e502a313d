/*
 * Words and logs the warning for a stored preference that PreferenceTable::get could not convert.
 */
#include "platform/runtime/PreferencesStore.h"

#include "platform/runtime/Log.h"

namespace engine {

namespace {
// The cases follow the order of PreferenceValue's alternatives: 0 int, 1 float, 2 text.
const char* TypeName(std::size_t index) {
    switch (index) {
        case 0: return "an int";
        case 1: return "a float";
        default: return "a text";
    }
}
}  // namespace

void PreferenceTable::warnUnreadable(std::string_view key, std::size_t stored, std::size_t asked) const {
    // Erasing a key leaves it in warned_, so it stays silent if it is set again.
    if (!warned_.emplace(key).second) return;
    Log::Warning("[PREFS] \"" + std::string(key) + "\" holds " + TypeName(stored) + " that cannot be read as " +
                 TypeName(asked) + "; using the default and keeping the stored value");
}

}  // namespace engine

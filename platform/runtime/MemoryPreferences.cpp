/*
 * Keeps preferences in a table in memory, with a Save that only counts the call and reports the
 * outcome chosen through FailSaves.
 */
#include "platform/runtime/MemoryPreferences.h"

namespace engine {

int MemoryPreferences::GetInt(std::string_view key, int defaultValue) const { return table_.get(key, defaultValue); }
void MemoryPreferences::SetInt(std::string_view key, int value) { table_.set(key, value); }

float MemoryPreferences::GetFloat(std::string_view key, float defaultValue) const {
    return table_.get(key, defaultValue);
}
void MemoryPreferences::SetFloat(std::string_view key, float value) { table_.set(key, value); }

std::string MemoryPreferences::GetString(std::string_view key, std::string_view defaultValue) const {
    return table_.get(key, std::string(defaultValue));
}
void MemoryPreferences::SetString(std::string_view key, std::string_view value) {
    // Copied into a string first, since the buffer behind a view may not outlive the call.
    table_.set(key, std::string(value));
}

bool MemoryPreferences::HasKey(std::string_view key) const { return table_.find(key) != nullptr; }
void MemoryPreferences::DeleteKey(std::string_view key) { table_.erase(key); }
void MemoryPreferences::DeleteAll() { table_.clear(); }

// Failed saves are counted too. A failure set by FailSaves reaches LastSaveFailure only at the
// next Save, and a later success clears it.
bool MemoryPreferences::Save() {
    ++saveCount_;
    last_ = failWith_;
    return last_.kind == SaveFailure::Kind::None;
}

}  // namespace engine

#pragma once
// The static preferences calls game code makes, over one process-wide store. Until a store is set
// it is an in-memory one, so tests need no set-up. Main thread only.
#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/PreferencesStore.h"

namespace engine {

class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0) { return store().GetInt(key, defaultValue); }
    static void SetInt(std::string_view key, int value) { store().SetInt(key, value); }
    static float GetFloat(std::string_view key, float defaultValue = 0.f) {
        return store().GetFloat(key, defaultValue);
    }
    static void SetFloat(std::string_view key, float value) { store().SetFloat(key, value); }
    static std::string GetString(std::string_view key, std::string_view defaultValue = "") {
        return store().GetString(key, defaultValue);
    }
    static void SetString(std::string_view key, std::string_view value) { store().SetString(key, value); }
    static bool HasKey(std::string_view key) { return store().HasKey(key); }
    static void DeleteKey(std::string_view key) { store().DeleteKey(key); }
    static void DeleteAll() { store().DeleteAll(); }
    static bool Save() { return store().Save(); }
    static SaveFailure LastSaveFailure() { return store().LastSaveFailure(); }

    // Replaces the process-wide store; nullptr puts a fresh in-memory store in its place.
    static void SetStore(std::shared_ptr<PreferencesStore> store);
    static std::shared_ptr<PreferencesStore> Store();

private:
    static PreferencesStore& store() { return *current(); }
    static std::shared_ptr<PreferencesStore>& current();
};

}  // namespace engine

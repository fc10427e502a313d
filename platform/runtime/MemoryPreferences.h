#pragma once
// Preferences that live only in memory: the default store, and the one tests use.
#include <utility>

#include "platform/runtime/PreferencesStore.h"

namespace engine {

class MemoryPreferences final : public PreferencesStore {
public:
    int GetInt(std::string_view key, int defaultValue) const override;
    void SetInt(std::string_view key, int value) override;
    float GetFloat(std::string_view key, float defaultValue) const override;
    void SetFloat(std::string_view key, float value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    void SetString(std::string_view key, std::string_view value) override;

    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    // Writes nothing; counts the calls so tests can check when the game saves.
    bool Save() override;
    int saveCount() const { return saveCount_; }
    // Makes every later Save() fail with `failure` (kind None: succeed again), as a full disk would.
    void FailSaves(SaveFailure failure) { failWith_ = std::move(failure); }
    SaveFailure LastSaveFailure() const override { return last_; }

private:
    PreferenceTable table_;
    int saveCount_ = 0;
    SaveFailure failWith_;
    SaveFailure last_;
};

}  // namespace engine

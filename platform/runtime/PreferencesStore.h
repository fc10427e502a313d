#pragma once
// Key-value preferences: int, float and UTF-8 text per key, the way game code saves progress.
// A key holds one type at a time; setting it with another type replaces it, and reading it as
// another type answers the caller's default.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace engine {

class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;

    virtual int GetInt(std::string_view key, int defaultValue) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual float GetFloat(std::string_view key, float defaultValue) const = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // Makes the current values durable. False when they could not be written; they stay in memory.
    virtual bool Save() = 0;
};

// One stored value. The alternative's index is also the type tag the SQLite file keeps, so the
// order is part of the file format: append, never reorder.
using PreferenceValue = std::variant<int, float, std::string>;

// The in-memory table both stores keep. Lookups take string_view without building a std::string,
// since game code reads some keys every frame.
class PreferenceTable {
public:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    using Map = std::unordered_map<std::string, PreferenceValue, KeyHash, std::equal_to<>>;

    const PreferenceValue* find(std::string_view key) const {
        auto it = map_.find(key);
        return it == map_.end() ? nullptr : &it->second;
    }

    template <class T>
    T get(std::string_view key, T defaultValue) const {
        if (const PreferenceValue* v = find(key))
            if (const T* typed = std::get_if<T>(v)) return *typed;
        return defaultValue;
    }

    // True when the stored value changed (a new key, another type or another value).
    bool set(std::string_view key, PreferenceValue value) {
        auto it = map_.find(key);
        if (it == map_.end()) {
            map_.emplace(std::string(key), std::move(value));
            return true;
        }
        if (sameValue(it->second, value)) return false;
        it->second = std::move(value);
        return true;
    }

    bool erase(std::string_view key) {
        auto it = map_.find(key);
        if (it == map_.end()) return false;
        map_.erase(it);
        return true;
    }

    void clear() { map_.clear(); }
    std::size_t size() const { return map_.size(); }
    const Map& entries() const { return map_; }

private:
    // Floats compare by bits: -0 must replace 0, and a NaN stored again is no change.
    static bool sameValue(const PreferenceValue& a, const PreferenceValue& b) {
        if (a.index() != b.index()) return false;
        if (const float* fa = std::get_if<float>(&a))
            return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
        return a == b;
    }

    Map map_;
};

}  // namespace engine

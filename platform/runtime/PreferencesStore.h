#pragma once
// Key-value preferences: int, float and UTF-8 text per key, the way game code saves progress.
// A key holds one type at a time; setting it with another type replaces it. Reading it as another
// type converts where that is exact (a whole-number text or float for an int, a number for a float,
// any number for a text); otherwise the caller's default comes back, with one warning per key, and
// the stored value stays as it is.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>

namespace engine {

// Why the last save did not reach the disk. The kind is for the player's message; the detail, for the log
// and the exit line, names the file and the system's reason.
struct SaveFailure {
    enum class Kind { None, ReadOnly, DiskFull, InUse, NoFile, Other };
    Kind kind = Kind::None;
    std::string detail;
};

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
    // The last Save()'s fault; kind None once a save has succeeded.
    virtual SaveFailure LastSaveFailure() const { return {}; }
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
        const PreferenceValue* v = find(key);
        if (!v) return defaultValue;
        if (const T* typed = std::get_if<T>(v)) return *typed;
        T converted{};
        if (convert(*v, converted)) return converted;
        warnUnreadable(key, v->index(), PreferenceValue(std::in_place_type<T>).index());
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
    static bool convert(const PreferenceValue& v, int& out) {
        double d = 0;
        if (const float* f = std::get_if<float>(&v)) d = *f;
        else if (!parseNumber(std::get<std::string>(v), d)) return false;
        if (!(d >= -2147483648.0 && d <= 2147483647.0) || std::trunc(d) != d) return false;
        out = static_cast<int>(d);
        return true;
    }
    static bool convert(const PreferenceValue& v, float& out) {
        double d = 0;
        if (const int* i = std::get_if<int>(&v)) d = *i;
        else if (!parseNumber(std::get<std::string>(v), d)) return false;
        out = static_cast<float>(d);
        return true;
    }
    static bool convert(const PreferenceValue& v, std::string& out) {
        char buffer[32];
        auto r = std::holds_alternative<int>(v) ? std::to_chars(buffer, buffer + sizeof buffer, std::get<int>(v))
                                                 : std::to_chars(buffer, buffer + sizeof buffer, std::get<float>(v));
        out.assign(buffer, r.ptr);
        return true;
    }
    // A finite number and nothing else.
    static bool parseNumber(const std::string& text, double& out) {
        const char* b = text.data();
        const char* e = b + text.size();
        auto r = std::from_chars(b, e, out);
        return !text.empty() && r.ec == std::errc() && r.ptr == e && std::isfinite(out);
    }
    void warnUnreadable(std::string_view key, std::size_t stored, std::size_t asked) const;

    // Floats compare by bits: -0 must replace 0, and a NaN stored again is no change.
    static bool sameValue(const PreferenceValue& a, const PreferenceValue& b) {
        if (a.index() != b.index()) return false;
        if (const float* fa = std::get_if<float>(&a))
            return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
        return a == b;
    }

    Map map_;
    mutable std::unordered_set<std::string> warned_;
};

}  // namespace engine

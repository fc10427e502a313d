#pragma once
// One analytics event as the game hands it to the analytics service: an id, a value and optional
// text parameters. Parameters keep the order in which they were set; setting a key again replaces
// its value in place.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelk {

class EventParameters {
public:
    using Entry = std::pair<std::string, std::string>;
    using const_iterator = std::vector<Entry>::const_iterator;

    EventParameters() = default;
    EventParameters(std::initializer_list<Entry> entries) {
        for (const auto& e : entries) Set(e.first, e.second);
    }

    void Set(std::string key, std::string value) {
        for (auto& e : entries_)
            if (e.first == key) { e.second = std::move(value); return; }
        entries_.emplace_back(std::move(key), std::move(value));
    }
    // The value of a key, or null.
    const std::string* Find(std::string_view key) const {
        for (const auto& e : entries_)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    bool operator==(const EventParameters&) const = default;

private:
    std::vector<Entry> entries_;
};

struct PelkAnalyticsEvent {
    PelkAnalyticsEvent() = default;
    // PelkAnalyticsEvent{"NewSession"}, {"NewSession", 0, EventParameters{{"sessionCount", "1"}}}.
    PelkAnalyticsEvent(std::string eventId, float value = 0, std::optional<EventParameters> parameters = std::nullopt)
        : EventId(std::move(eventId)), Value(value), Parameters(std::move(parameters)) {}
    PelkAnalyticsEvent(std::string eventId, EventParameters parameters)
        : EventId(std::move(eventId)), Parameters(std::move(parameters)) {}

    std::string EventId;
    float Value = 0;
    // Absent (no map at all) is distinct from an empty map, as providers treat them apart.
    std::optional<EventParameters> Parameters;

    bool operator==(const PelkAnalyticsEvent&) const = default;
};

}  // namespace pelk

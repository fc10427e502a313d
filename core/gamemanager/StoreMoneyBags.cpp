/*
 * Keeps the list of bags still owed in memory and mirrors it to one preference key as text. Load
 * or Add creates the entries; an entry is then marked as being placed, and either attached to its
 * bag or released to be tried again, until Strike removes it. The key is rewritten only when the
 * text would differ: on adding, striking, a change of floor or dropped entries. Which bag belongs
 * to an entry, and whether one is on the way, is never stored.
 */
#include "core/gamemanager/StoreMoneyBags.h"

#include <charconv>

#include "items/MoneyBag.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/PlayerPrefs.h"

using engine::PlayerPrefs;

namespace {
bool ReadInt(std::string_view text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The number must fill the whole text: for "12x" parsing succeeds but stops at the x, so the
    // text is refused.
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}
}  // namespace

std::string StoreMoneyBags::ToText(const std::vector<Entry>& entries) {
    std::string text;
    for (const Entry& e : entries) {
        if (!text.empty()) text += ';';
        text += std::to_string(e.floor) + ':' + std::to_string(e.reward);
    }
    return text;
}

std::vector<StoreMoneyBags::Entry> StoreMoneyBags::FromText(const std::string& text, int& unreadable) {
    std::vector<Entry> out;
    unreadable = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view part(text.data() + start, end - start);
        const size_t colon = part.find(':');
        // A fresh entry for each part, so a half-read one leaves nothing behind: "2:abc" sets the
        // floor, fails on the reward and is only counted as unreadable.
        Entry e;
        if (colon != std::string_view::npos && ReadInt(part.substr(0, colon), e.floor) &&
            ReadInt(part.substr(colon + 1), e.reward) && e.floor >= 0 && e.reward > 0)
            out.push_back(e);
        else
            ++unreadable;
        // Steps over the separator: in "0:50;1:20" the first part ends at 4 and the next starts at
        // 5. After the last part this lies past the size and ends the loop.
        start = end + 1;
    }
    return out;
}

void StoreMoneyBags::Load() {
    int unreadable = 0;
    entries_ = FromText(PlayerPrefs::GetString(Key, ""), unreadable);
    // Ids are not in the text, so each loaded entry gets a new one; numbering starts at 1, which
    // leaves 0 to mean no entry.
    for (Entry& e : entries_) e.id = nextId_++;
    if (unreadable > 0) {
        engine::Log::Warning("[STORE] " + std::to_string(unreadable) + " stored money bag entries cannot be read; dropped");
        Write();
    }
}

void StoreMoneyBags::Add(int floor, const std::vector<int>& rewards) {
    entries_.reserve(entries_.size() + rewards.size());
    for (int reward : rewards) {
        Entry e;
        e.id = nextId_++;
        e.floor = floor;
        e.reward = reward;
        entries_.push_back(e);
    }
    Write();
}

// The pointer aims into the vector and holds only until an entry is added or erased.
StoreMoneyBags::Entry* StoreMoneyBags::Find(uint64_t id) {
    for (Entry& e : entries_)
        if (e.id == id) return &e;
    return nullptr;
}

void StoreMoneyBags::MarkPlacing(uint64_t id) {
    if (Entry* e = Find(id)) e->placing = true;
}

void StoreMoneyBags::Attach(uint64_t id, MoneyBag& bag, int floor) {
    Entry* e = Find(id);
    if (!e) return;
    e->bag.reset(&bag);
    e->placing = false;
    if (e->floor != floor) {
        e->floor = floor;
        Write();
    }
}

void StoreMoneyBags::PlacementFailed(uint64_t id) {
    if (Entry* e = Find(id)) e->placing = false;
}

uint64_t StoreMoneyBags::IdOf(const MoneyBag& bag) const {
    for (const Entry& e : entries_)
        if (e.bag.get() == &bag) return e.id;
    return 0;
}

MoneyBag* StoreMoneyBags::Strike(uint64_t id) {
    if (id == 0) return nullptr;
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->id == id) {
            // Taken before the erase, which destroys the entry and its reference.
            MoneyBag* placed = it->bag.get();
            entries_.erase(it);
            Write();
            return placed;
        }
    return nullptr;
}

std::vector<StoreMoneyBags::Entry> StoreMoneyBags::Unplaced(int floor, size_t most) const {
    // Counts entries of every floor, so the limit is shared: with `most` at 3, one bag out on
    // another floor and one on the way here, a single entry is returned.
    size_t placed = 0;
    for (const Entry& e : entries_)
        if (e.bag || e.placing) ++placed;
    std::vector<Entry> out;
    for (const Entry& e : entries_) {
        if (placed + out.size() >= most) break;
        if (e.floor == floor && !e.bag && !e.placing) out.push_back(e);
    }
    return out;
}

void StoreMoneyBags::Write() const {
    // An empty list removes the key; the next Load then gets the empty default and no entries.
    if (entries_.empty()) PlayerPrefs::DeleteKey(Key);
    else PlayerPrefs::SetString(Key, ToText(entries_));
}

#pragma once
// Money bags a store purchase placed and the player has not collected yet, kept under one key so that
// a restart or a floor round does not lose what was paid for: each bag's floor and reward, as
// "floor:reward" entries joined by ";". A bag is struck once it is collected, refused or expired; a bag
// that merely went with its floor stays listed and is placed again when that floor is active.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/Object.h"

class MoneyBag;

class StoreMoneyBags {
public:
    static constexpr const char* Key = "store_money_bags";

    struct Entry {
        uint64_t id = 0;
        int floor = 0;
        int reward = 0;
        engine::Ref<MoneyBag> bag;  // none while it is not in the world
        bool placing = false;       // its spot search is on the way
    };

    // Reads the stored list; entries that cannot be read are dropped with a warning and struck from the
    // key (committed by the next save), so the warning comes once.
    void Load();
    // Adds one bag owed on the floor per reward and writes the key once (committed by the caller's save).
    void Add(int floor, const std::vector<int>& rewards);
    // The bag has been placed for the entry: it is followed from now on, on the floor it landed on.
    void Attach(uint64_t id, MoneyBag& bag, int floor);
    void PlacementFailed(uint64_t id);
    // The entry the bag was placed for; 0 for a bag the store did not place.
    uint64_t IdOf(const MoneyBag& bag) const;
    // Collected, refused or expired: the entry goes and the key is written. The bag placed for it now,
    // if any (a bag placed again while an older one's prompt was open), or none.
    MoneyBag* Strike(uint64_t id);
    // Entries of the floor with no bag in the world and none on the way, in stored order: as many as
    // keep the entries out (in the world or on the way) at `most` at a time.
    std::vector<Entry> Unplaced(int floor, size_t most) const;
    void MarkPlacing(uint64_t id);

    size_t Count() const { return entries_.size(); }

    static std::string ToText(const std::vector<Entry>& entries);
    static std::vector<Entry> FromText(const std::string& text, int& unreadable);

private:
    Entry* Find(uint64_t id);
    void Write() const;

    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
};

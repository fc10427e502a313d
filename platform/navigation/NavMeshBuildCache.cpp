/*
 * Keeps finished tiles in one process-wide list, keyed by the raw bytes of the build input, so a
 * lookup is a linear scan that compares whole keys. Find moves a hit to the front and Store
 * inserts at the front, which leaves the least recently used entry at the back for eviction. One
 * mutex guards the list; keys are made before it is taken, so serializing a large input holds up
 * no other thread.
 */
#include "platform/navigation/NavMeshBuildCache.h"

#include <cstring>
#include <list>
#include <mutex>
#include <string>
#include <utility>

namespace engine {
namespace {

// Everything the build reads, as bytes: equal keys give equal tiles. Floats go in as their bits, so a
// value written differently (0 and -0) only misses.
std::string keyOf(const NavMeshBuildInput& in) {
    std::string key;
    // Fields go in one by one instead of as whole structs, whose padding bytes could make equal
    // inputs differ.
    auto put = [&key](const auto& v) { key.append(reinterpret_cast<const char*>(&v), sizeof v); };
    const NavMeshBuildSettings& s = in.settings;
    put(s.agentRadius);
    put(s.agentHeight);
    put(s.agentClimb);
    put(s.agentSlope);
    put(s.cellSize);
    put(s.minRegionArea);
    // Counts precede their elements, so the bytes of a source can't pass for those of a link.
    put(in.sources.size());
    for (const NavMeshBuildSource& src : in.sources) {
        for (const Vec3& c : src.corners) {
            put(c.x);
            put(c.y);
            put(c.z);
        }
        put(src.area);
    }
    put(in.links.size());
    for (const NavMeshBuildLink& l : in.links) {
        for (Vec3 p : {l.start, l.end}) {
            put(p.x);
            put(p.y);
            put(p.z);
        }
        put(l.bidirectional);
        put(l.area);
    }
    return key;
}

struct Entry {
    std::string key;
    std::shared_ptr<const NavMeshBuildCache::Tile> tile;
};

std::mutex& lock() {
    static std::mutex m;
    return m;
}
std::list<Entry>& entries() {  // most recently used first
    static std::list<Entry> e;
    return e;
}

}  // namespace

std::shared_ptr<const NavMeshBuildCache::Tile> NavMeshBuildCache::Find(const NavMeshBuildInput& input) {
    const std::string key = keyOf(input);
    std::lock_guard<std::mutex> guard(lock());
    std::list<Entry>& list = entries();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->key != key) continue;
        list.splice(list.begin(), list, it);
        return list.front().tile;
    }
    return nullptr;
}

void NavMeshBuildCache::Store(const NavMeshBuildInput& input, std::shared_ptr<const Tile> tile) {
    if (!tile) return;
    std::string key = keyOf(input);
    std::lock_guard<std::mutex> guard(lock());
    std::list<Entry>& list = entries();
    // Two threads may both miss and build the same input; the later Store replaces the earlier
    // entry, so a key appears once. This has to run before the key is moved into the new entry.
    std::erase_if(list, [&key](const Entry& e) { return e.key == key; });
    list.push_front({std::move(key), std::move(tile)});
    while (list.size() > kCapacity) list.pop_back();
}

void NavMeshBuildCache::Clear() {
    std::lock_guard<std::mutex> guard(lock());
    entries().clear();
}

size_t NavMeshBuildCache::size() {
    std::lock_guard<std::mutex> guard(lock());
    return entries().size();
}

}  // namespace engine

#pragma once
// What a layout controller read the last time the canvas looked: a label's text, a group's spacing or
// a layout element's sizes are plain fields that nobody reports setting, so the canvas compares what a
// controller would read now with what it read before, and lays it out again only when they differ.
#include <bit>
#include <cstdint>
#include <vector>

namespace engine {

class LayoutInputs {
public:
    void clear() { words_.clear(); }
    // Floats compare by their bits: a value that did not change reads the same, NaN included.
    void add(float v) { words_.push_back(std::bit_cast<uint32_t>(v)); }
    void add(int v) { words_.push_back(static_cast<uint32_t>(v)); }
    void add(bool v) { words_.push_back(v ? 1u : 0u); }
    void add(const void* p) { words_.push_back(reinterpret_cast<uintptr_t>(p)); }

    bool operator==(const LayoutInputs&) const = default;
    void swap(LayoutInputs& o) noexcept { words_.swap(o.words_); }

private:
    std::vector<uint64_t> words_;
};

}  // namespace engine

/*
 * Keeps one process-wide array of 32 names indexed by layer number; lookups scan it and masks turn
 * the indexes into bits.
 */
#include "platform/runtime/Layers.h"

#include <array>

namespace engine {
namespace {
std::array<std::string, 32>& names() {
    static std::array<std::string, 32> n = [] {
        std::array<std::string, 32> a;
        a[0] = "Default"; a[1] = "TransparentFX"; a[2] = "Ignore Raycast"; a[4] = "Water"; a[5] = "UI";
        return a;
    }();
    return n;
}
}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
    // Unnamed slots hold empty strings, so an empty name would match the first of them.
    if (name.empty()) return -1;
    auto& n = names();
    for (int i = 0; i < 32; ++i)
        if (n[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) { return layer >= 0 && layer < 32 ? names()[layer] : ""; }

int LayerMask::GetMask(std::initializer_list<std::string> list) {
    int mask = 0;
    // Unknown names add no bit: {"Water", "nope"} gives 1 << 4 = 16 with the built-in names.
    for (auto& s : list)
        if (int l = NameToLayer(s); l >= 0) mask |= 1 << l;
    return mask;
}

void LayerMask::Define(int layer, const std::string& name) {
    if (layer >= 0 && layer < 32) names()[layer] = name;
}

}  // namespace engine

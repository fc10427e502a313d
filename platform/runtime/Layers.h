#pragma once
// The 32 object layers by name, and masks over them.
#include <initializer_list>
#include <string>

namespace engine {

class LayerMask {
public:
    static int NameToLayer(const std::string& name);  // -1 when unknown
    static std::string LayerToName(int layer);
    static int GetMask(std::initializer_list<std::string> names);
    // Names a layer (the built-in ones are Default 0, TransparentFX 1, Ignore Raycast 2, Water 4, UI 5).
    static void Define(int layer, const std::string& name);
    static constexpr int Everything = ~0;
};

}  // namespace engine

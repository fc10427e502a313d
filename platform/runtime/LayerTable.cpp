/*
 * Reads the layer file into a local array of 32 names and hands it to LayerMask only once each
 * entry has passed, so an early return leaves the current names untouched.
 */
#include "platform/runtime/LayerTable.h"

#include <array>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/runtime/Layers.h"

namespace engine {

std::string LayerTable::PathIn(const std::string& assetsDir) { return assetsDir + "/" + FileName; }

std::optional<std::string> LayerTable::Load(const std::string& file) {
    auto problem = [&](const std::string& what) { return "layer table " + file + ": " + what; };
    std::ifstream in(file, std::ios::binary);
    if (!in) return problem("cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    auto j = nlohmann::json::parse(ss.str(), nullptr, false);
    if (j.is_discarded()) return problem("is not valid JSON");
    // A root that is not an object yields end(), so it fails below just as a missing key does.
    auto layers = j.is_object() ? j.find("layers") : j.end();
    if (layers == j.end() || !layers->is_object())
        return problem("expected an object {\"layers\": {\"Name\": number, ...}}");

    std::array<std::string, 32> names;
    for (auto it = layers->begin(); it != layers->end(); ++it) {
        const std::string& name = it.key();
        if (name.empty()) return problem("a layer without a name");
        if (!it->is_number_integer()) return problem("layer '" + name + "': expected a layer number");
        int index = it->get<int>();
        if (index < 0 || index >= 32) return problem("layer '" + name + "': number " + std::to_string(index) + " is not in 0..31");
        // One number cannot carry two names: {"A": 3, "B": 3} is refused at B.
        if (!names[index].empty())
            return problem("layer '" + name + "': number " + std::to_string(index) + " is already '" + names[index] + "'");
        names[index] = name;
    }
    // Empty slots are written too, so a number absent from the table loses its earlier name,
    // built-in ones included.
    for (int i = 0; i < 32; ++i) LayerMask::Define(i, names[i]);
    return std::nullopt;
}

}  // namespace engine

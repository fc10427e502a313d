/*
 * Gathers the non-ASCII strings of a directory tree's JSON files: each candidate file is read
 * whole, filtered by its bytes, parsed and walked recursively. One set takes the results of all
 * files, so duplicates collapse and the returned vector is in byte order.
 */
#include "platform/render/AssetTexts.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/runtime/Log.h"

namespace engine::render {
namespace {
bool beyondAscii(const std::string& s) {
    // Where char is signed, UTF-8 bytes are negative and would fail the comparison without the
    // cast.
    return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

void collect(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (beyondAscii(s)) out.insert(s);
    } else if (j.is_object()) {
        for (const auto& [key, value] : j.items()) {
            if (beyondAscii(key)) out.insert(key);
            collect(value, out);
        }
    } else if (j.is_array()) {
        for (const auto& value : j) collect(value, out);
    }
}
}  // namespace

std::vector<std::string> CollectAssetTexts(const std::string& dir) {
    std::set<std::string> texts;
    std::error_code ec;
    // An error in opening or advancing the iterator sets ec and ends the walk, keeping the texts
    // found so far.
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec); !ec && it != std::filesystem::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        std::ifstream f(it->path(), std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        const std::string bytes = ss.str();
        if (!beyondAscii(bytes) && bytes.find("\\u") == std::string::npos) continue;
        nlohmann::json j = nlohmann::json::parse(bytes, nullptr, false);
        if (j.is_discarded()) {
            Log::Warning("[DESKTOP] " + it->path().string() + " is not valid JSON; its texts go into the font as raw bytes");
            texts.insert(bytes);
            continue;
        }
        collect(j, texts);
    }
    return {texts.begin(), texts.end()};
}

}  // namespace engine::render

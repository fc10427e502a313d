// Hundreds of broken variants of real authored files go through the reader: each is read or refused with
// an asset error, and nothing escapes, aborts or crashes (this binary also runs under the sanitizers).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "ReaderFixture.h"
#include "support/ProjectLayers.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/ObjectReader.h"
#include "platform/runtime/Resources.h"

using namespace engine;
using namespace reader_test;
namespace fs = std::filesystem;

namespace {
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Every node of a document by its JSON pointer, the root first.
void CollectPointers(const json& j, const json::json_pointer& at, std::vector<json::json_pointer>& out) {
    out.push_back(at);
    if (j.is_object())
        for (auto it = j.begin(); it != j.end(); ++it) CollectPointers(it.value(), at / it.key(), out);
    else if (j.is_array())
        for (size_t i = 0; i < j.size(); ++i) CollectPointers(j[i], at / i, out);
}

json Nested(int depth, const json& leaf, const char* key) {
    json j = leaf;
    for (int i = 0; i < depth; ++i) j = key ? json{{"name", "N"}, {key, json::array({std::move(j)})}} : json::array({std::move(j)});
    return j;
}

// The malformed variants of one document: each node swapped for values of other types and unfit
// numbers, deep nesting spliced in, and the text cut short at many points. Only every `parts`-th one from
// `part` on is made, so that a large scene's variants can run as several tests side by side.
std::vector<std::string> Variants(const std::string& text, size_t part = 0, size_t parts = 1) {
    const json original = json::parse(text);
    const std::vector<json> swaps = {
        1e30, -7, 2.5, "text", true, nullptr, json::array(), json::object(), json::parse("[[[1]]]"),
        json{{"type", 3}}, INT64_MAX, -1e300, "res:Nowhere/Missing", "#zz", UINT64_MAX, -2147483649.0,
    };
    std::vector<json::json_pointer> nodes;
    CollectPointers(original, json::json_pointer(), nodes);
    std::vector<std::string> out;
    size_t index = 0;
    auto mine = [&] { return index++ % parts == part; };
    // Large scenes are sampled evenly (about 200 nodes a pass), so the run stays short as content grows.
    const size_t step = std::max<size_t>(1, nodes.size() / 200);
    for (size_t pass = 0; pass < 2; ++pass)
        for (size_t i = 1 + pass; i < nodes.size(); i += step) {
            if (!mine()) continue;
            json j = original;
            j[nodes[i]] = swaps[(i * 7 + pass * 5) % swaps.size()];
            out.push_back(j.dump());
        }
    for (size_t i = 1; i < nodes.size(); i += std::max<size_t>(9, nodes.size() / 40)) {
        if (!mine()) continue;
        json j = original;
        j[nodes[i]] = i % 2 ? Nested(300, json::object(), "children") : Nested(5000, 1, nullptr);
        out.push_back(j.dump());
    }
    for (size_t cut = 1; cut < text.size(); cut += std::max<size_t>(1, text.size() / 40))
        if (mine()) out.push_back(text.substr(0, cut));
    return out;
}

// A scene file's objects read into detached nodes: the reader alone, without the game's lifecycle calls.
bool ReadSceneText(const std::string& text, std::string* error = nullptr) {
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    std::vector<std::unique_ptr<GameObject>> nodes;
    LoadContext ctx;
    ctx.file = "Fuzz.json";
    NodeFactory make = [&](const std::string& name, Transform* parent) {
        nodes.push_back(GameObject::CreateDetached(name, parent));
        return nodes.back().get();
    };
    try {
        ObjectReader reader(make, ctx);
        auto objs = j.find("objects");
        if (objs == j.end() || !objs->is_array()) return false;
        for (auto& e : *objs) reader.Read(e, nullptr);
        reader.Finish();
        return true;
    } catch (const AssetError& e) {
        if (error) *error = e.what();
        return false;
    }
}

class MalformedAssets : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(fs::path(Resources::BuiltInAssetsDir()) / "resources", assets.dir() / "resources",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        testsupport::UseProjectLayers();  // scenes name their layers
        Log::SetStderr(false);  // thousands of expected error lines
    }
    void TearDown() override { Log::SetStderr(true); }

    // Runs every variant of `source` (or one part of them) through `read`; counts the ones read and refused.
    void Run(const std::string& source, const std::function<bool(const std::string&)>& read, size_t part = 0,
             size_t parts = 1) {
        std::string text = ReadText(source);
        ASSERT_FALSE(text.empty()) << source;
        lastError.clear();
        ASSERT_TRUE(read(text)) << source << " should load as authored: " << lastError;
        int accepted = 0, refused = 0;
        for (auto& v : Variants(text, part, parts)) {
            bool ok = false;
            EXPECT_NO_THROW(ok = read(v)) << source << ":\n" << v.substr(0, 400);
            ++(ok ? accepted : refused);
        }
        EXPECT_GT(refused, static_cast<int>(50 / parts)) << source;
        RecordProperty(fs::path(source).filename().string(), std::to_string(accepted) + " read, " + std::to_string(refused) + " refused");
    }

    TempAssets assets;
    std::string lastError;  // the reader's message for the latest refusal, where the reader gives one
};
}  // namespace

// Each scene's variants in four parts: the game scene's take minutes under the sanitizers.
constexpr int kSceneParts = 4;
class MalformedScenes : public MalformedAssets, public ::testing::WithParamInterface<std::tuple<const char*, int>> {};

TEST_P(MalformedScenes, NeverAbortTheReader) {
    auto [scene, part] = GetParam();
    Run(std::string(Resources::BuiltInAssetsDir()) + "/scenes/" + scene + ".json", [this](const std::string& t) {
        Resources::UnloadAll();
        return ReadSceneText(t, &lastError);
    }, static_cast<size_t>(part), kSceneParts);
}

INSTANTIATE_TEST_SUITE_P(Shipped, MalformedScenes,
                         ::testing::Combine(::testing::Values("ItemsDemo", "Game", "Boot"), ::testing::Range(0, kSceneParts)));

TEST_F(MalformedAssets, TemplatesAndDataAssetsNeverAbortTheReader) {
    struct Source { const char* path; bool isAsset; };
    for (auto [path, isAsset] : {Source{"UI/FloatingMoney", false}, Source{"Items/Props/BanknoteProp", false},
                                 Source{"PelkPopups/PrePermissionPopup", false}, Source{"Configs/GlobalConfig", true},
                                 Source{"Configs/PriceConfig", true}}) {
        SCOPED_TRACE(path);
        const std::string rel = std::string("resources/") + path + ".json";
        const std::string original = ReadText(assets.dir() / rel);
        Run((assets.dir() / rel).string(), [&, path = path, isAsset = isAsset](const std::string& t) {
            assets.write(rel, t);
            return isAsset ? Resources::LoadAsset(path) != nullptr : Resources::LoadTemplate(path) != nullptr;
        });
        assets.write(rel, original);
    }
}

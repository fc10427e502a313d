/*
 * Turns JSON files below the root folder into template object trees and data assets, cached by
 * their path relative to the root, without the extension. A template enters the cache only once it
 * is built and its references are resolved; an asset enters before its fields are read and is
 * removed again if they fail. Both loaders return nullptr for a missing or broken file, and the
 * field loaders turn that into a failure of the object that refers to it. The cache owns the
 * template nodes, so raw pointers from LoadTemplate last only until UnloadAll, which changing
 * either directory also runs.
 */
#include "platform/runtime/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/runtime/Log.h"
#include "platform/runtime/ObjectReader.h"

namespace fs = std::filesystem;

namespace engine {
const char* Resources::BuiltInAssetsDir() { return GORVENNA_ASSETS_DIR; }

namespace {
// Owns the nodes of one template; callers get a raw pointer to the first.
struct TemplateEntry {
    std::vector<std::unique_ptr<GameObject>> nodes;  // root first
};
// An empty root means it has not been set yet, and Root() then derives it from assetsDir.
struct Cache {
    std::string assetsDir = GORVENNA_ASSETS_DIR;
    std::string root;
    std::map<std::string, std::shared_ptr<TemplateEntry>> templates;
    std::map<std::string, std::shared_ptr<Asset>> assets;
    std::map<std::string, bool> loading;  // cycle guard
    bool quiet = false;                    // a prefetch: failures are left to the load that needs the file
};
Cache& cache() {
    static Cache c;
    return c;
}

json readJsonFile(const std::string& file, LoadContext& ctx) {
    std::ifstream in(file, std::ios::binary);
    if (!in) ctx.fail("cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    // The false turns off the parser's exceptions, so bad JSON comes back as a discarded value and
    // is reported through ctx like other faults.
    json j = json::parse(ss.str(), nullptr, false);
    if (j.is_discarded()) ctx.fail("is not valid JSON");
    return j;
}

// Makes "Templates/Customer/" and "Templates/Customer" share one cache entry.
std::string normalize(std::string p) {
    while (!p.empty() && p.back() == '/') p.pop_back();
    return p;
}
}  // namespace

void Resources::SetRoot(const std::string& dir) {
    // Keys are relative to the root, so entries kept from the old folder would answer for files of
    // the new one.
    UnloadAll();
    cache().root = dir;
}
const std::string& Resources::Root() {
    auto& c = cache();
    if (c.root.empty()) c.root = c.assetsDir + "/resources";
    return c.root;
}
std::string Resources::AssetsDir() { return cache().assetsDir; }
void Resources::SetAssetsDir(const std::string& dir) {
    UnloadAll();
    cache().assetsDir = dir;
    cache().root = dir + "/resources";
}

std::string Resources::FilePath(const std::string& path) { return Root() + "/" + path + ".json"; }
bool Resources::Exists(const std::string& path) { return fs::is_regular_file(FilePath(path)); }

// Asks the caches first and parses the file only when neither knows the path. An unreadable or
// invalid file counts as no asset, so LoadAllTemplates passes it on to LoadTemplate, which reports
// it. The path is used as given, without trimming a trailing slash.
bool Resources::isAssetFile(const std::string& path) {
    auto& c = cache();
    if (c.assets.count(path)) return true;
    if (c.templates.count(path)) return false;
    LoadContext ctx;
    ctx.file = FilePath(path);
    try {
        json j = readJsonFile(ctx.file, ctx);
        return j.is_object() && j.contains("type");
    } catch (const AssetError&) {
        return false;
    }
}

// Destroys the cached template trees; an asset lives on while a caller still shares it.
void Resources::UnloadAll() {
    auto& c = cache();
    c.templates.clear();
    c.assets.clear();
    c.loading.clear();
}

GameObject* Resources::LoadTemplate(const std::string& rawPath) {
    std::string path = normalize(rawPath);
    auto& c = cache();
    if (auto it = c.templates.find(path); it != c.templates.end()) return it->second->nodes.front().get();
    std::string file = FilePath(path);
    if (!fs::is_regular_file(file)) return nullptr;
    // A field that names the template being built comes back here through LoadTemplateForField,
    // finds the mark set and gets nullptr instead of recursing without end.
    if (c.loading[path]) {
        Log::Error(file + ": template refers to itself");
        return nullptr;
    }
    // The guard is lowered however the load ends, so a later load of a broken template is not taken for a cycle.
    struct LoadingMark {
        std::map<std::string, bool>& loading;
        std::string path;
        ~LoadingMark() { loading.erase(path); }
    } mark{c.loading, path};
    c.loading[path] = true;
    auto entry = std::make_shared<TemplateEntry>();
    LoadContext ctx;
    ctx.file = file;
    try {
        json j = readJsonFile(file, ctx);
        WithAssetErrors(ctx, [&] {
            if (j.contains("type")) ctx.fail("is a data asset, not a template");
            const json& root = j.contains("object") ? j["object"] : j;
            NodeFactory make = [&](const std::string& name, Transform* parent) {
                // The vector may move its unique_ptrs as it grows, but the nodes stay put, so the
                // raw pointers handed to the reader remain valid.
                entry->nodes.push_back(GameObject::CreateDetached(name, parent));
                return entry->nodes.back().get();
            };
            ObjectReader reader(make, ctx);
            GameObject* g = reader.Read(root, nullptr);
            // A bare entry without a name takes the last part of its path: "Templates/Customer"
            // becomes "Customer".
            if (!j.contains("object") && !root.contains("name")) g->setName(fs::path(path).filename().string());
            // Runs after the whole tree is read, so a reference can point to a node that comes
            // later in the file.
            reader.Finish();
        });
    } catch (const AssetError& e) {
        if (!c.quiet) Log::Error(e.what());
        return nullptr;
    }
    // Reached only on success: a failed load drops its nodes with `entry`, and the next call reads
    // the file afresh.
    c.templates[path] = entry;
    return entry->nodes.front().get();
}

std::shared_ptr<Asset> Resources::LoadAsset(const std::string& rawPath) {
    std::string path = normalize(rawPath);
    auto& c = cache();
    if (auto it = c.assets.find(path); it != c.assets.end()) return it->second;
    std::string file = FilePath(path);
    if (!fs::is_regular_file(file)) return nullptr;
    LoadContext ctx;
    ctx.file = file;
    try {
        json j = readJsonFile(file, ctx);
        auto t = j.find("type");
        if (t == j.end() || !t->is_string()) ctx.fail("has no \"type\" (not a data asset)");
        const TypeInfo* info = TypeRegistry::Find(t->get<std::string>());
        if (!info || info->kind != TypeKind::Asset || !info->newAsset) ctx.fail("unknown asset type '" + t->get<std::string>() + "'");
        auto a = info->newAsset();
        a->path_ = path;
        a->setName(fs::path(path).filename().string());
        // If A names B and B names A, the inner load of A finds this entry and returns the object
        // still being filled, which ends the recursion.
        c.assets[path] = a;  // cached before its fields, so assets may refer to each other
        ctx.object = a->name();
        try {
            NestingLevel level(ctx);  // assets whose fields load further assets
            WithAssetErrors(ctx, [&] {
                ReadObjectFields(*info, *a, j, ctx);
                ctx.runFixups();
            });
        } catch (...) {
            // Takes the half-read asset out whatever was thrown, so later loads do not find it;
            // the rethrow lets the outer handler log an AssetError.
            c.assets.erase(path);
            throw;
        }
        return a;
    } catch (const AssetError& e) {
        if (!c.quiet) Log::Error(e.what());
        return nullptr;
    }
}

// Loads a template ahead of need and tells whether it is now cached. A path whose load is already
// running gives false here, before LoadTemplate could report it as a cycle.
bool Resources::Prefetch(const std::string& rawPath) {
    const std::string path = normalize(rawPath);
    auto& c = cache();
    if (c.templates.count(path)) return true;
    // A data asset is turned down by the template load itself (quietly), which reads the file only once.
    if (c.assets.count(path) || c.loading.count(path) || !Exists(path)) return false;
    struct Hush {
        bool& quiet;
        // Restoring the earlier value instead of false keeps an outer prefetch quiet after a
        // nested one ends.
        bool was;
        ~Hush() { quiet = was; }
    } hush{c.quiet, c.quiet};
    c.quiet = true;
    return LoadTemplate(path) != nullptr;
}

std::vector<std::string> Resources::List(const std::string& folder) {
    std::vector<std::string> out;
    fs::path dir = fs::path(Root()) / folder;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        // Root()/Templates/Customer.json is listed as "Templates/Customer", the form the load
        // calls take.
        fs::path rel = fs::relative(it->path(), Root());
        rel.replace_extension();
        out.push_back(rel.generic_string());
    }
    // Directory iteration has no set order; sorting gives callers such as LoadAllTemplates the
    // same order on each run.
    std::sort(out.begin(), out.end());
    return out;
}

// Data assets are filtered out first because LoadTemplate would log an error for each one;
// templates that fail to load are left out of the result.
std::vector<GameObject*> Resources::LoadAllTemplates(const std::string& folder) {
    std::vector<GameObject*> out;
    for (auto& p : List(folder))
        if (!isAssetFile(p))
            if (GameObject* g = LoadTemplate(p)) out.push_back(g);
    return out;
}

// Field loaders used by Serialize.h.
GameObject* LoadTemplateForField(const std::string& path, const LoadContext& ctx) {
    GameObject* g = Resources::LoadTemplate(path);
    if (!g) ctx.fail("unknown or broken template '" + path + "'");
    return g;
}

std::shared_ptr<Asset> LoadAssetForField(const std::string& path, const TypeInfo*, const LoadContext& ctx) {
    auto a = Resources::LoadAsset(path);
    if (!a) ctx.fail("unknown or broken asset '" + path + "'");
    return a;
}

}  // namespace engine

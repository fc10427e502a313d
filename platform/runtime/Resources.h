#pragma once
// Authored content under assets/resources, addressed by path without extension ("PelkConfigs/AppConfiguration").
// A file holding {"type": ...} is a data asset; any other is a template (an object tree to instantiate).
// Loads are cached: the same path gives the same object. A missing path gives null; a broken file logs an
// error naming the file, the object and the field, and gives null too.
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Asset.h"
#include "platform/runtime/GameObject.h"

namespace engine {

class Resources {
public:
    static void SetRoot(const std::string& dir);  // default: <assets>/resources
    static const std::string& Root();
    static std::string AssetsDir();                // the assets/ folder (scenes live beside resources)
    static const char* BuiltInAssetsDir();         // the source tree's assets/ folder, the default
    static void SetAssetsDir(const std::string& dir);

    static GameObject* LoadTemplate(const std::string& path);
    // Reads a template into the cache ahead of its first use (a scene load that waits for its activation).
    // Quiet: a broken file stays out of the cache and is reported by the load that needs it; data assets
    // are left alone. True when the template is in the cache.
    static bool Prefetch(const std::string& path);
    static std::shared_ptr<Asset> LoadAsset(const std::string& path);
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) { return std::dynamic_pointer_cast<T>(LoadAsset(path)); }
    // The component T on a template's root object.
    template <class T>
    static T* LoadComponent(const std::string& path) {
        GameObject* g = LoadTemplate(path);
        return g ? g->GetComponent<T>() : nullptr;
    }

    // Everything under a folder (and its subfolders), in path order.
    static std::vector<std::string> List(const std::string& folder);
    static std::vector<GameObject*> LoadAllTemplates(const std::string& folder);
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadAll(const std::string& folder) {
        std::vector<std::shared_ptr<T>> out;
        for (auto& p : List(folder))
            if (isAssetFile(p))
                if (auto a = std::dynamic_pointer_cast<T>(LoadAsset(p))) out.push_back(a);
        return out;
    }
    template <class T>
    static std::vector<T*> LoadAllComponents(const std::string& folder) {
        std::vector<T*> out;
        for (GameObject* g : LoadAllTemplates(folder))
            if (T* c = g->GetComponent<T>()) out.push_back(c);
        return out;
    }
    static bool Exists(const std::string& path);
    // Drops every cached template and asset (tests, or a changed root).
    static void UnloadAll();

    // Reads a file's JSON; throws AssetError naming the file when it is not valid.
    static std::string FilePath(const std::string& path);

private:
    static bool isAssetFile(const std::string& path);
};

}  // namespace engine

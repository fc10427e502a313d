#pragma once
// Scene loading over the build list (assets/scenes/build.json): single and additive loads, asynchronous
// loads whose activation can be held back, unloads and the active scene.
// A load's completion (the operation's `completed` and `sceneLoaded`) runs after the new objects' Awake
// and OnEnable and before their first Start.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/runtime/Event.h"
#include "platform/runtime/Scene.h"

namespace engine {

class World;

enum class LoadSceneMode { Single, Additive };

class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // While false, a load stops at 0.9 and its scene is not activated.
    bool allowSceneActivation = true;
    Event<AsyncOperation&> completed;
    Scene* scene() const { return scene_; }
    bool failed() const { return failed_; }

private:
    friend class SceneManager;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
    Scene* scene_ = nullptr;
};

class SceneManager {
public:
    explicit SceneManager(World& world);
    ~SceneManager();

    // The build list: index 0 boot, 1 game, then the rest by name. Read from assets/scenes/build.json when unset.
    void SetBuildList(std::vector<std::string> names);
    const std::vector<std::string>& BuildList();
    int sceneCountInBuildSettings() { return static_cast<int>(BuildList().size()); }
    int BuildIndexOf(const std::string& name);
    std::string ScenePath(const std::string& name) const;

    // Loads at the end of the current frame.
    void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads at once (start-up, tools and tests).
    Scene* LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);

    Scene* GetActiveScene() const { return active_; }
    bool SetActiveScene(Scene* scene);
    Scene* GetSceneByName(const std::string& name) const;
    Scene* GetSceneByBuildIndex(int index) const;
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    Scene* GetSceneAt(int i) const { return i >= 0 && i < sceneCount() ? scenes_[i].get() : nullptr; }
    const std::vector<std::unique_ptr<Scene>>& loadedScenes() const { return scenes_; }

    Event<Scene&, LoadSceneMode> sceneLoaded;
    Event<Scene&> sceneUnloaded;
    Event<Scene*, Scene*> activeSceneChanged;

    // World plumbing.
    Scene* activeScenePtr();
    void processPending();

private:
    struct Pending {
        std::shared_ptr<AsyncOperation> op;
        std::string name;
        LoadSceneMode mode = LoadSceneMode::Single;
        bool unload = false;
        bool immediate = false;
        bool parsed = false;
        nlohmann::json content;
        int target = 0;  // the scene's handle: an earlier single load may have freed it
        std::vector<std::string> templates;  // what the scene instantiates or refers to, to be read ahead
        size_t prefetched = 0;
    };
    std::shared_ptr<AsyncOperation> enqueue(const std::string& name, LoadSceneMode mode, bool immediate);
    bool parse(Pending& p);
    void prefetch(Pending& p);
    Scene* activate(Pending& p);
    Scene* failActivation(Pending& p, Scene* scene);
    void unload(Scene& s);
    Scene* byHandle(int handle) const;
    std::string nameOf(int buildIndex);

    World& world_;
    std::vector<std::string> buildList_;
    bool buildListRead_ = false;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    std::vector<Pending> pending_;
};

}  // namespace engine

#pragma once
// A loaded scene: a named set of root objects.
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    // Unique while the program runs: queued operations keep it rather than the pointer, since a scene can be
    // freed before they run.
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    size_t rootCount() const { return roots_.size(); }
    std::vector<GameObject*> GetRootGameObjects() const;
    // The scene that keeps objects across loads.
    bool isDontDestroyOnLoad() const { return buildIndex_ == -2; }

private:
    friend class World;
    friend class Transform;
    friend class SceneManager;
    std::string name_;
    int buildIndex_;
    static inline int lastHandle_ = 0;
    int handle_ = ++lastHandle_;
    bool loaded_ = false;
    bool unloading_ = false;
    std::vector<Transform*> roots_;
};

}  // namespace engine

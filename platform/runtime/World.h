#pragma once
// The world runs everything: objects and their lifecycle, routines, delayed calls, time, scenes and
// the per-world systems. One world is "current" at a time; the engine-style static calls
// (Time::deltaTime(), Instantiate, Destroy, Find...) go to it.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/WorldSystem.h"

namespace engine {

class SceneManager;
struct RoutineState;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();
    static World& Get();  // the current world; aborts with a message when there is none
    void MakeCurrent();

    TimeState& time() { return time_; }
    SceneManager& scenes() { return *scenes_; }

    // One frame: starts, fixed steps, Update, routines, LateUpdate, end of frame, destroys, scene loads.
    void Step(float realDeltaSeconds);
    // Steps until `seconds` of real time have passed at a fixed dt.
    void Run(float seconds, float dt = 1.f / 60.f);

    // Objects.
    GameObject* CreateObject(const std::string& name, Transform* parent = nullptr, Scene* scene = nullptr);
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr, bool worldPositionStays = false);
    GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr);
    void Destroy(Object* target, float delay = 0.f);
    void DestroyImmediate(Object* target);
    void DontDestroyOnLoad(GameObject& go);
    Scene* dontDestroyScene() const { return dontDestroy_.get(); }
    void moveToScene(GameObject& go, Scene* scene, bool asRoot = true);

    // Every live object in loaded scenes, hierarchy order (roots in scene order, depth first).
    std::vector<GameObject*> AllObjects(bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* g : AllObjects(includeInactive))
            if (auto c = g->GetComponent<T>(); c && (includeInactive || c->enabled())) return c;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (GameObject* g : AllObjects(includeInactive))
            for (T* c : g->GetComponents<T>())
                if (includeInactive || c->enabled()) out.push_back(c);
        return out;
    }
    GameObject* Find(const std::string& name) const;

    // Application notifications, as the platform sends them.
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void Quit();
    bool quitting() const { return quitting_; }

    // Systems, created on first use.
    template <class T>
    T& system() {
        auto it = systems_.find(std::type_index(typeid(T)));
        if (it != systems_.end()) return static_cast<T&>(*it->second);
        auto s = std::make_unique<T>(*this);
        T& ref = *s;
        systems_.emplace(std::type_index(typeid(T)), std::move(s));
        systemOrder_.push_back(&ref);
        return ref;
    }
    template <class T>
    T* findSystem() const {
        auto it = systems_.find(std::type_index(typeid(T)));
        return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Values that game code publishes for the headless run's summary.
    void SetSummaryValue(const std::string& key, std::function<std::string()> value) { summary_[key] = std::move(value); }
    std::map<std::string, std::string> SummaryValues() const;
    // One summary value; empty when no such name is registered.
    std::string SummaryValue(const std::string& key) const;

    // Routines (used through Component).
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines(const Component& owner);
    size_t routineCount() const { return routines_.size(); }
    void Invoke(Component& owner, float delay, float rate, std::function<void()> fn);
    void CancelInvoke(const Component& owner);
    bool IsInvoking(const Component& owner) const;

    // Lifecycle plumbing for GameObject, Component and the loaders.
    void componentAttached(Component& c);
    void activeStateMayHaveChanged(GameObject& go, bool wasActive);
    void componentEnabledChanged(Component& c);
    // After a re-parent: destroy marks follow the new place (a child moved out of a destroyed object survives).
    void parentChanged(GameObject& go);
    // While held, new objects and components get no lifecycle calls (used while cloning or loading).
    struct LifecycleHold {
        World& w;
        explicit LifecycleHold(World& world) : w(world) { ++w.lifecycleHold_; }
        ~LifecycleHold() { --w.lifecycleHold_; }
    };
    // Runs Awake/OnEnable over a freshly built tree, in hierarchy order.
    void runCreation(GameObject& root);
    void registerObject(std::unique_ptr<GameObject> go, Scene* scene, Transform* parent);
    void destroyScene(Scene& scene);
    // Makes nodes in this world (in `scene`, or the active scene / the parent's scene).
    std::function<GameObject*(const std::string&, Transform*)> nodeFactory(Scene* scene = nullptr);

private:
    friend class SceneManager;
    void awakeAndEnable(Component& c);
    void enable(Component& c);
    void disable(Component& c);
    void destroyNow(GameObject& go);
    void destroyComponentNow(Component& c);
    bool refuseDestroy(const Object& target) const;
    void refreshDestroyMarks(GameObject& go);
    void markSubtree(GameObject& g, bool doomedAbove, std::vector<Ref<Component>>& revived);
    void revive(Component& c);
    void unqueue(Component& c);
    void collectSubtree(GameObject& go, std::vector<GameObject*>& out);
    void processStarts();
    void leaveFrameLists(Component& c);
    void runUpdate(FrameCall call, void (Component::*fn)());
    void resumeRoutines(bool endOfFrame);
    void resumeRoutine(RoutineState* s);
    void runInvokes();
    void processDestroys();
    void compact();
    void forEachComponent(const std::function<void(Component&)>& fn);
    void forEachSystem(const std::function<void(WorldSystem&)>& fn);

    TimeState time_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Scene> dontDestroy_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    // One list per frame call (bit k of FrameCall), each holding the enabled components whose type
    // overrides that call, in the order they were enabled.
    static constexpr int kFrameLists = 3;
    std::array<std::vector<Component*>, kFrameLists> frameLists_;
    bool frameListsDirty_ = false;
    std::vector<Component*> startQueue_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    struct InvokeEntry {
        std::shared_ptr<LifeToken> token;  // the owner's: identifies it, and tells when it is gone
        double due;
        float rate;  // < 0: once
        std::function<void()> fn;
        bool cancelled = false;
    };
    std::vector<std::shared_ptr<InvokeEntry>> invokes_;
    struct PendingDestroy {
        std::shared_ptr<LifeToken> token;
        double due;
    };
    std::vector<PendingDestroy> destroyQueue_;
    std::unordered_map<std::type_index, std::unique_ptr<WorldSystem>> systems_;
    std::vector<WorldSystem*> systemOrder_;
    std::map<std::string, std::function<std::string()>> summary_;
    int lifecycleHold_ = 0;
    uint64_t hierarchyChanges_ = 0;  // objects created under a parent or re-parented
    bool quitting_ = false;
    bool paused_ = false;
    World* previous_ = nullptr;
};

// Engine-style shortcuts on the current world.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr);
template <class T>
T* Instantiate(const T& component, Transform* parent = nullptr) {
    GameObject* g = World::Get().Instantiate(component.gameObject(), parent, false);
    return g ? g->template GetComponent<T>() : nullptr;
}
template <class T>
T* Instantiate(const T& component, Vec3 position, Quat rotation, Transform* parent = nullptr) {
    GameObject* g = World::Get().Instantiate(component.gameObject(), position, rotation, parent);
    return g ? g->template GetComponent<T>() : nullptr;
}
void Destroy(Object* target, float delay = 0.f);
inline void Destroy(GameObject& target, float delay = 0.f) { Destroy(&target, delay); }
void DontDestroyOnLoad(GameObject& go);
template <class T>
T* FindObjectOfType(bool includeInactive = false) { return World::Get().FindObjectOfType<T>(includeInactive); }
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) { return World::Get().FindObjectsOfType<T>(includeInactive); }

}  // namespace engine

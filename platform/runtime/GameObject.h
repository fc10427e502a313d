/*
 * Defines the node that scenes are built from, with typed component searches on the object itself,
 * upward through parents and downward through children. Components are owned by the object and
 * handed out as raw pointers. The searches compare types with dynamic_cast, so a base class or
 * interface works as T, and they pass over components whose destruction has been requested.
 * Searches along the hierarchy leave out inactive objects unless told otherwise, but objects
 * outside a world are searched regardless, since those never count as active.
 */
#pragma once
// A named object in a scene with a Transform and components.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeInfo.h"

namespace engine {

class Scene;
class World;

class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    // Creates a new active object in the world's active scene (or under a parent).
    static GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr);
    // A node outside any world (templates); linked under `parent` when given. The caller owns it.
    static std::unique_ptr<GameObject> CreateDetached(const std::string& name, Transform* parent);

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool on);

    Scene* scene() const { return scene_; }
    World* world() const { return world_; }
    bool isTemplate() const { return world_ == nullptr; }

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        // Set before attach, which tells the world about the component, so the type info is in
        // place by then.
        setTypeInfo(*raw, &TypeRegistry::Ensure<T>());
        attach(std::move(c));
        return raw;
    }
    // Adds a component created elsewhere (e.g. by the type registry).
    Component* AddComponent(std::unique_ptr<Component> c, const TypeInfo* type = nullptr) {
        Component* raw = c.get();
        // A null type is accepted; setTypeInfo then marks the component for all frame calls.
        setTypeInfo(*raw, type);
        attach(std::move(c));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        // Components are tried in list order, so of two matches the one nearer the front is
        // returned.
        for (auto& c : components_)
            if (auto p = dynamic_cast<T*>(c.get()); p && !c->destroyRequested()) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto p = dynamic_cast<T*>(c.get()); p && !c->destroyRequested()) out.push_back(p);
        return out;
    }
    template <class T>
    bool TryGetComponent(T*& out) const { out = GetComponent<T>(); return out != nullptr; }
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    // Depth-first in hierarchy order, this object first.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }

    // The list itself, so it includes components whose destruction has been requested, and adding
    // a component may invalidate iterators into it.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Lookups over the current world's loaded scenes (active objects only), in hierarchy order.
    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

private:
    friend class World;
    friend class Transform;
    friend class Scene;
    void attach(std::unique_ptr<Component> c);
    static void setTypeInfo(Component& c, const TypeInfo* t);
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const;

    std::string tag_ = "Untagged";
    int layer_ = 0;
    // This object's own switch; activeInHierarchy also needs the parents' switches on and a world.
    bool activeSelf_ = true;
    Scene* scene_ = nullptr;
    // Null for a detached object, which is what isTemplate tests.
    World* world_ = nullptr;
    // Points to the Transform owned by the first entry of components_; the destructor keeps that
    // entry until last.
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    size_t worldSlot_ = 0;  // index in the world's object list
    bool tearingDown_ = false;  // its destroy is running (OnDisable/OnDestroy): that destroy frees it
};

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = &transform(); t; t = t->parent()) {
        const GameObject& g = t->gameObject();
        // Skips this object but keeps climbing: an inactive child under an active parent can still
        // get the parent's component.
        if (!includeInactive && !g.activeInHierarchy() && !g.isTemplate()) continue;
        if (auto c = g.GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    // The whole subtree is gathered before the first match is taken, so the cost doesn't drop when
    // this object has a match itself.
    std::vector<T*> all;
    collectInChildren<T>(all, includeInactive);
    return all.empty() ? nullptr : all.front();
}

template <class T>
void GameObject::collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    // Ends the whole branch, since nothing below an inactive object can be active in the
    // hierarchy.
    if (!includeInactive && !activeInHierarchy() && !isTemplate()) return;
    for (auto& c : components_)
        if (auto p = dynamic_cast<T*>(c.get()); p && !c->destroyRequested()) out.push_back(p);
    // Visiting children after the object's own components gives the order root, A, A's child, B.
    for (size_t i = 0; i < transform().childCount(); ++i)
        transform().GetChild(i)->gameObject().collectInChildren<T>(out, includeInactive);
}

// Defined here because they need the complete GameObject class.
template <class T> T* Component::GetComponent() const { return gameObject().GetComponent<T>(); }
template <class T> T* Component::GetComponentInParent(bool inc) const { return gameObject().GetComponentInParent<T>(inc); }
template <class T> T* Component::GetComponentInChildren(bool inc) const { return gameObject().GetComponentInChildren<T>(inc); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const { return gameObject().GetComponentsInChildren<T>(inc); }

}  // namespace engine

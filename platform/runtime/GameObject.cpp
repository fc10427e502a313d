/*
 * Builds objects, links detached ones to a parent, switches objects on and off, and takes in new
 * components. An object owns its components through one list that starts with the Transform. New
 * components and active changes are passed on to the world only when the object is in one; a
 * detached object just records them.
 */
#include "platform/runtime/GameObject.h"

#include "platform/runtime/Scene.h"
#include "platform/runtime/World.h"

namespace engine {

GameObject::GameObject(std::string name) {
    setName(std::move(name));
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->gameObject_ = this;
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Components go first (last added first), the transform last.
    while (components_.size() > 1) components_.pop_back();
}

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    return World::Get().CreateObject(name, parent);
}

std::unique_ptr<GameObject> GameObject::CreateDetached(const std::string& name, Transform* parent) {
    auto go = std::make_unique<GameObject>(name);
    if (parent) {
        // Both ends of the link are set by hand, and the parent gets only a raw pointer: the
        // returned unique_ptr is the owner.
        go->transform_->parent_ = parent;
        parent->children_.push_back(go->transform_);
    }
    return go;
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    // Outside a world nothing counts as active, even with every flag on.
    return world_ != nullptr;
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    // Must be read before the flag changes, so the world can compare old and new: under an
    // inactive parent both are false.
    bool was = activeInHierarchy();
    activeSelf_ = on;
    // Before the lifecycle calls, which may destroy this object. A UI box's OnEnable/OnDisable say as
    // much; this also covers a box whose RectTransform component is disabled.
    if (world_ && transform_->boxWatched_) transform_->boxChanged();
    if (world_) world_->activeStateMayHaveChanged(*this, was);
}

void GameObject::setTypeInfo(Component& c, const TypeInfo* t) {
    if (c.typeInfo_) return;
    c.typeInfo_ = t;
    c.frameCalls_ = t ? t->frameCalls : static_cast<unsigned char>(AllFrameCalls);
}

void GameObject::attach(std::unique_ptr<Component> c) {
    c->gameObject_ = this;
    Component& ref = *c;
    // Stored before the world hears of it, so GetComponent already finds it during that call.
    components_.push_back(std::move(c));
    if (world_) world_->componentAttached(ref);
}

GameObject* GameObject::Find(const std::string& name) { return World::Get().Find(name); }

GameObject* GameObject::FindWithTag(const std::string& tag) {
    for (GameObject* g : World::Get().AllObjects())
        if (g->tag_ == tag) return g;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    for (GameObject* g : World::Get().AllObjects())
        if (g->tag_ == tag) out.push_back(g);
    return out;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (Transform* t : roots_) out.push_back(&t->gameObject());
    return out;
}

}  // namespace engine

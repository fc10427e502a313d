#pragma once
// Copying object trees (Instantiate) and the reference remapping it needs.
#include <functional>
#include <string>
#include <unordered_map>

#include "platform/runtime/Object.h"

namespace engine {

class GameObject;
class Transform;
class World;

struct CloneContext {
    // Source object -> its copy. References into the copied tree are redirected to the copies.
    std::unordered_map<const Object*, Object*> map;
    template <class T>
    T* remap(T* p) const {
        if (!p) return p;
        auto it = map.find(static_cast<const Object*>(p));
        return it == map.end() ? p : dynamic_cast<T*>(it->second);
    }
};

// Makes one empty node (in a world, or detached for templates).
using NodeFactory = std::function<GameObject*(const std::string& name, Transform* parent)>;

// Copies `original` with its children and components (authored fields only).
// Runs no lifecycle calls: the caller does, once the tree is complete.
GameObject* CloneTree(const GameObject& original, const NodeFactory& make, Transform* parent, bool worldPositionStays);

// Copies the authored fields of one component onto another of the same type.
void CopyFields(const class Component& src, Component& dst, CloneContext& ctx);

}  // namespace engine

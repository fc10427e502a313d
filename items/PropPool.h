#pragma once
// The visible items of every item type, made once and handed out again. The calls are static, as the
// game uses them; the props and the "PoolParent" object belong to the current world.
#include <vector>

#include "items/ResourceConfig.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Object.h"

class Prop;

class PropPool {
public:
    // A fresh "PoolParent" and an empty map (the game manager calls it when it is created).
    static void Initialize();
    // Registers a type once, making `prewarmCount` props of it (none for 0 or less).
    static void AddNewProp(const ResourceConfigPtr& type, int prewarmCount);
    // A free prop of the type, active, detached and in use; none for a type never registered.
    static Prop* GetProp(const ResourceConfigPtr& type);
    // Parks a prop under the pool parent, inactive and free.
    static void ReleaseProp(Prop* prop);

    static engine::GameObject* PoolParent();
    static bool IsRegistered(const ResourceConfig* type);
    // The props of a type in creation order (tests and tools).
    static std::vector<Prop*> PropsOf(const ResourceConfig* type);
};

#pragma once
// One prop in a visualizer's list.
#include "items/ResourceConfig.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Transform.h"

class Prop;

struct ItemEntry {
    ResourceConfigPtr config;
    engine::Ref<Prop> obj;
    bool placed = false;                   // its flight has ended
    engine::Ref<engine::Transform> slot;   // where it was sent (the destination reserved for it)
};

#pragma once
// The store's parts are built the same way: a copy of the named template under a parent, set up with
// its catalogue record. A missing template or one without the part gives none.
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"

namespace shop {

template <class Part, class Record>
Part* BuildFromTemplate(engine::GameObject* prefab, engine::Transform& parent, const Record& record) {
    if (!prefab) return nullptr;
    engine::GameObject* go = engine::Instantiate(*prefab, &parent);
    Part* part = go->GetComponent<Part>();
    if (part) part->Setup(record);
    return part;
}

}  // namespace shop

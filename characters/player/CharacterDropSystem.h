#pragma once
// A weighted random drop at the character's feet: the dropped object hops up and tumbles back down.
#include <vector>

#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"

class CharacterDropSystem : public engine::Component {
public:
    struct DropEntry {
        float dropChanceFactor = 0;
        engine::Ref<engine::GameObject> droppedObject;  // template
        engine::Vec3 rotationOffset{};
        engine::Vec3 positionOffset{};
    };

    // Picks one entry by weight and creates its template; nothing when the draw falls on no entry.
    // Returns what was created, for callers that want it.
    engine::GameObject* Drop();

    std::vector<DropEntry> allDropPossibilities;
};

#pragma once
// One object held in a character's hand, with an optional default object it goes back to holding.
// The space key lets go of whatever is held.
#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

class CharacterGrabbingSystem : public engine::Component {
public:
    struct DefaultObjectStruct {
        engine::Ref<engine::GameObject> GO;
        engine::Vec3 localPos{};
        engine::Vec3 localEulerRot{};
    };

    void Update() override;

    // Takes the object into the hand, unless something is held already.
    void HoldObject(engine::GameObject* object, engine::Vec3 localPosition, engine::Vec3 localEulerAngles);
    // Lets go of the held object; with holdDefault, the default object is taken into the hand after.
    void ReleaseObject(bool holdDefault);
    bool IsHolding(const engine::GameObject* object) const;

    engine::GameObject* HoldedObject() const { return holdedObject.get(); }
    const DefaultObjectStruct& DefaultObject() const { return defaultObject; }

    engine::Ref<engine::GameObject> holdedObject;
    engine::Ref<engine::Transform> hand;
    DefaultObjectStruct defaultObject;
};

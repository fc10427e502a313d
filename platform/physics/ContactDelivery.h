#pragma once
// Contact callbacks go to every live component of the collider's object, and of its rigidbody's object
// when that is another one. A callback may destroy objects: each step checks they are still there.
#include "platform/runtime/GameObject.h"

namespace engine::physics_detail {

template <class F>
void CallOn(GameObject& go, F& fn) {
    if (!go.activeInHierarchy()) return;
    Ref<GameObject> alive(&go);
    for (size_t i = 0; alive && i < go.components().size(); ++i) {
        Component* c = go.components()[i].get();
        if (!c->destroyRequested()) fn(*c);
    }
}

template <class ColliderT, class F>
void Deliver(ColliderT& self, F fn) {
    GameObject& go = self.gameObject();
    auto* rb = self.attachedRigidbody();
    Ref<GameObject> rbObject(rb && &rb->gameObject() != &go ? &rb->gameObject() : nullptr);
    CallOn(go, fn);
    if (rbObject) CallOn(*rbObject, fn);
}

}  // namespace engine::physics_detail

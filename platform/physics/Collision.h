#pragma once
// What a collision callback receives: the other side of the contact and where it touches.
#include <vector>

#include "platform/math/Vec.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vec3 point;
    Vec3 normal;  // points from the other collider toward this one
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    float separation = 0;  // negative while penetrating
};

// Seen from the receiving side: every pointer names the other object of the contact. Valid during the call.
struct Collision {
    Collider* collider = nullptr;      // the collider that was touched
    Rigidbody* rigidbody = nullptr;    // its rigidbody, if any
    GameObject* gameObject = nullptr;  // the touched collider's object
    Transform* transform = nullptr;    // the touched rigidbody's transform, else the collider's
    std::vector<ContactPoint> contacts;  // empty on exit
    Vec3 relativeVelocity;               // the other's velocity minus this one's, before the step
    Vec3 impulse;                        // total impulse of the contact on this side

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts.at(static_cast<size_t>(i)); }
};

}  // namespace engine

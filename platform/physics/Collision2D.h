#pragma once
// What a 2D collision callback receives, seen from the receiving side.
#include <vector>

#include "platform/math/Vec.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

struct ContactPoint2D {
    Vec2 point;
    Vec2 normal;  // points from the other collider toward this one
    Collider2D* collider = nullptr;       // the other one
    Collider2D* otherCollider = nullptr;  // this side's
    float separation = 0;
};

// As the engine names them: `collider` is the incoming (other) collider, `otherCollider` this side's.
struct Collision2D {
    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* rigidbody = nullptr;       // the other's body, if any
    Rigidbody2D* otherRigidbody = nullptr;  // this side's body, if any
    GameObject* gameObject = nullptr;       // the other collider's object
    Transform* transform = nullptr;         // the other body's transform, else its collider's
    std::vector<ContactPoint2D> contacts;
    Vec2 relativeVelocity;  // the other's velocity minus this one's, at first touch

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint2D& GetContact(int i) const { return contacts.at(static_cast<size_t>(i)); }
};

}  // namespace engine

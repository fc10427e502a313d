#pragma once
// Colliders: the shapes the physics world sees. A collider under a Rigidbody (on the same object or a
// parent) moves with that body; one without is static and is moved by teleport when its transform
// changes. Triggers report overlaps instead of colliding. Disabling or destroying a collider removes it
// without any exit callback.
#include <memory>
#include <vector>

#include "platform/math/Quat.h"
#include "platform/math/Vec.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/ShapeGeometry.h"
#include "platform/runtime/Component.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct PhysicsObject;
struct Ray;
struct RaycastHit;

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool on);
    // Centre of the shape in the object's local space.
    Vec3 center() const { return center_; }
    void setCenter(Vec3 c);
    const std::shared_ptr<PhysicMaterial>& sharedMaterial() const { return material_; }
    void setSharedMaterial(std::shared_ptr<PhysicMaterial> m);

    // The rigidbody this collider moves with (none for static colliders).
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape.
    Bounds bounds() const;
    // The point of the collider nearest to `position` (the position itself when inside).
    Vec3 ClosestPoint(Vec3 position) const;
    Vec3 ClosestPointOnBounds(Vec3 position) const { return bounds().ClosestPoint(position); }
    // A ray against this collider alone, whatever its layer or trigger flag.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    // The shape in world space with the transform's scale applied.
    const WorldShape& worldShape() const;
    bool registeredInPhysics() const { return object_ != nullptr; }
    // How many colliders it is set to pass through (Physics::IgnoreCollision), for tests.
    size_t ignoredCount() const { return ignored_.size(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    virtual WorldShape computeShape() const = 0;
    void shapeChanged();  // an authored dimension changed

    Vec3 center_;
    bool isTrigger_ = false;
    std::shared_ptr<PhysicMaterial> material_;

private:
    friend class PhysicsWorld;
    void forgetIgnores();
    PhysicsWorld* world_ = nullptr;
    PhysicsObject* object_ = nullptr;
    uint64_t syncedVersion_ = 0;  // transform version the physics object was placed from
    uint32_t epoch_ = 0;          // bumped on every enable: contacts from an earlier life end silently
    std::vector<Collider*> ignored_;  // colliders it does not touch (Physics::IgnoreCollision); each lists this one too
    mutable WorldShape shape_;
    mutable uint64_t shapeVersion_ = 0;
    mutable bool shapeValid_ = false;
    static const bool registered_;
};

class BoxCollider : public Collider {
public:
    Vec3 size() const { return size_; }
    void setSize(Vec3 s);

protected:
    WorldShape computeShape() const override;

private:
    Vec3 size_{1, 1, 1};
    static const bool registered_;
};

class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float r);

protected:
    WorldShape computeShape() const override;

private:
    float radius_ = 0.5f;
    static const bool registered_;
};

class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float r);
    // Total height, caps included.
    float height() const { return height_; }
    void setHeight(float h);
    // Axis in local space: 0 = X, 1 = Y, 2 = Z.
    int direction() const { return direction_; }
    void setDirection(int axis);

protected:
    WorldShape computeShape() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.f;
    int direction_ = 1;
    static const bool registered_;
};

}  // namespace engine

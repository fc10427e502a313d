#pragma once
// 2D colliders in the x/y plane of their transforms (rotation about z). A collider under a Rigidbody2D
// becomes a fixture of that body; one without gets a static body of its own, moved by teleport when its
// transform changes. Triggers are sensors. Disabling or destroying one raises no exit callback.
#include <cstdint>
#include <memory>

#include "platform/math/Vec.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/runtime/Component.h"

class b2Body;
class b2Fixture;

namespace engine {

class Physics2DWorld;
class Rigidbody2D;

// A collider's shape in world space: centre, rotation in radians, half size or radius.
struct Shape2D {
    enum class Type { Box, Circle };
    Type type = Type::Box;
    Vec2 center;
    float angle = 0;
    Vec2 halfSize;
    float radius = 0;
};

class Collider2D : public Component {
public:
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool on);
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 o);
    const std::shared_ptr<PhysicsMaterial2D>& sharedMaterial() const { return material_; }
    void setSharedMaterial(std::shared_ptr<PhysicsMaterial2D> m);

    Rigidbody2D* attachedRigidbody() const;
    Bounds bounds() const;
    bool OverlapPoint(Vec2 point) const;
    Shape2D worldShape() const;
    bool registeredInPhysics() const { return fixture_ != nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    virtual Shape2D computeShape(Vec2 scale) const = 0;
    void shapeChanged();

    bool isTrigger_ = false;
    Vec2 offset_;
    std::shared_ptr<PhysicsMaterial2D> material_;

private:
    friend class Physics2DWorld;
    Physics2DWorld* world_ = nullptr;
    b2Fixture* fixture_ = nullptr;
    b2Body* ownBody_ = nullptr;  // the static body of a collider without a Rigidbody2D
    Rigidbody2D* body_ = nullptr;
    uint64_t syncedVersion_ = 0;
    uint32_t epoch_ = 0;
    Shape2D local_;  // as built, in the body's frame
    static const bool registered_;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size() const { return size_; }
    void setSize(Vec2 s);

protected:
    Shape2D computeShape(Vec2 scale) const override;

private:
    Vec2 size_{1, 1};
    static const bool registered_;
};

class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void setRadius(float r);

protected:
    Shape2D computeShape(Vec2 scale) const override;

private:
    float radius_ = 0.5f;
    static const bool registered_;
};

}  // namespace engine

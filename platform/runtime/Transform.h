#pragma once
// Position, rotation and scale in a parent/child hierarchy. Every GameObject has exactly one.
#include <string>
#include <vector>

#include "platform/math/Quat.h"
#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"

namespace engine {

class Transform : public Component {
public:
    Transform() = default;

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        changed();
        if (boxWatched_) boxChanged();
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) { localRotation_ = q.normalized(); changed(); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; changed(); }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 e) { setLocalRotation(Quat::Euler(e)); }

    Vec3 position() const;
    void setPosition(Vec3 p);
    Quat rotation() const;
    void setRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 e) { setRotation(Quat::Euler(e)); }
    Vec3 lossyScale() const;
    void SetPositionAndRotation(Vec3 p, Quat q) { setPosition(p); setRotation(q); }

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    void setForward(Vec3 f) { setRotation(Quat::LookRotation(f)); }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return Quat::Inverse(rotation()) * world; }
    Vec3 TransformVector(Vec3 local) const;

    void Translate(Vec3 delta, bool worldSpace = false);
    void Rotate(Vec3 eulerDeg, bool worldSpace = false);
    void RotateAround(Vec3 point, Vec3 axis, float degrees);
    void LookAt(Vec3 worldPoint, Vec3 up = Vec3::up());
    void LookAt(const Transform& target, Vec3 up = Vec3::up()) { LookAt(target.position(), up); }

    Transform* parent() const { return parent_; }
    Transform* root();
    // Keeps the world pose by default, as the engine does.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    size_t childCount() const { return children_.size(); }
    Transform* GetChild(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    const std::vector<Transform*>& children() const { return children_; }
    // Finds a descendant by a "/"-separated path of names ("Panel/Button").
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform& other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void DetachChildren();

    // Bumped on every change of this transform or an ancestor's: lets caches notice moves.
    uint64_t version() const { return version_; }
    bool hasChanged = false;

    // The canvas lays out only what changed, so a Transform that carries a UI box says when it moves,
    // changes parent or changes sibling order. Rotation and scale are not layout inputs. One flag test
    // keeps this off the path of the world's many other transforms.
    using BoxChangeHook = void (*)(Transform&);
    static void SetBoxChangeHook(BoxChangeHook hook);
    void watchAsBox() { boxWatched_ = true; }
    bool watchedAsBox() const { return boxWatched_; }

private:
    friend class GameObject;
    friend class World;
    void changed();
    void boxChanged();
    std::vector<Transform*>& siblingList();

    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint64_t version_ = 0;
    bool boxWatched_ = false;
};

}  // namespace engine

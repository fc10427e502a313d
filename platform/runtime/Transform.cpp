/*
 * Keeps local position, rotation and scale as the stored truth and works out world values by
 * walking up the parent chain on each call. World setters convert into the parent's space and then
 * go through the local setters, which mark the subtree as changed. SetParent relinks the tree,
 * restores the world pose if asked, and then tells the box hook and the world. Sibling order lives
 * in the parent's child list or, for roots, in the scene's.
 */
#include "platform/runtime/Transform.h"

#include <algorithm>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/World.h"

namespace engine {

namespace {
// One hook serves all transforms; while it is null, box changes are dropped.
Transform::BoxChangeHook boxChangeHook = nullptr;
}  // namespace

void Transform::SetBoxChangeHook(BoxChangeHook hook) { boxChangeHook = hook; }

// World values of descendants depend on this transform, so the whole subtree is marked and a
// change near the root costs a visit to each descendant.
void Transform::changed() {
    hasChanged = true;
    ++version_;
    for (Transform* c : children_) c->changed();
}

void Transform::boxChanged() {
    if (boxChangeHook) boxChangeHook(*this);
}

Vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 p) {
    setLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

// World rotation is parent * local, so the parent's inverse goes on the left to leave the local
// part.
void Transform::setRotation(Quat q) {
    setLocalRotation(parent_ ? Quat::Inverse(parent_->rotation()) * q : q);
}

// Multiplies scales axis by axis and ignores rotation, so under a rotated parent with uneven scale
// it only approximates the true world scale.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_) s = Vec3::Scale(s, p->localScale_);
    return s;
}

// Scale, then rotate, then move, then repeat in the parent. With scale 2, no rotation and position
// (3,0,0), the point (1,0,0) becomes (5,0,0).
Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 p = localRotation_ * Vec3::Scale(local, localScale_) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 Transform::TransformVector(Vec3 local) const {
    Vec3 v = localRotation_ * Vec3::Scale(local, localScale_);
    return parent_ ? parent_->TransformVector(v) : v;
}

// Undoes TransformPoint in reverse order, outermost ancestor first. An axis with zero scale cannot
// be inverted and yields 0 instead of infinity.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = Quat::Inverse(localRotation_) * (p - localPosition_);
    auto safeDiv = [](float a, float b) { return b != 0.f ? a / b : 0.f; };
    return {safeDiv(p.x, localScale_.x), safeDiv(p.y, localScale_.y), safeDiv(p.z, localScale_.z)};
}

void Transform::Translate(Vec3 delta, bool worldSpace) {
    setPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vec3 eulerDeg, bool worldSpace) {
    Quat r = Quat::Euler(eulerDeg);
    // Multiplying on the left turns about world axes; on the right, about the transform's own
    // axes.
    if (worldSpace) setRotation(r * rotation());
    else setLocalRotation(localRotation_ * r);
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat r = Quat::AngleAxis(degrees, axis);
    setPosition(point + r * (position() - point));
    setRotation(r * rotation());
}

void Transform::LookAt(Vec3 worldPoint, Vec3 up) {
    Vec3 d = worldPoint - position();
    // A target within about 1e-6 units gives no usable direction, so the rotation is kept.
    if (d.sqrMagnitude() < 1e-12f) return;
    setRotation(Quat::LookRotation(d, up));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

std::vector<Transform*>& Transform::siblingList() {
    if (parent_) return parent_->children_;
    Scene* s = gameObject().scene();
    static std::vector<Transform*> none;
    return s ? s->roots_ : none;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (Transform* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // The world pose and active state must be read before relinking, because they follow parent_.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    bool wasActive = gameObject().activeInHierarchy();
    Transform* oldParent = parent_;

    // Fetched while parent_ still names the old parent; afterwards siblingList() would return the
    // new list.
    auto& oldList = siblingList();
    std::erase(oldList, this);
    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(this);
        if (newParent->gameObject().scene() != gameObject().scene())
            gameObject().world_->moveToScene(gameObject(), newParent->gameObject().scene(), false);
    } else if (Scene* s = gameObject().scene()) {
        s->roots_.push_back(this);
    }
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        // Divides the old world scale by the new parent's: 2 under a parent of 4 becomes a local
        // 0.5.
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
        auto safeDiv = [](float a, float b) { return b != 0.f ? a / b : 0.f; };
        setLocalScale({safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)});
    } else {
        // The setters in the other branch already mark the subtree; here the local values stay but
        // the world pose may differ.
        changed();
    }
    // The box left one parent's layout and joined another's.
    if (oldParent && oldParent->boxWatched_) oldParent->boxChanged();
    if (boxWatched_) boxChanged();
    if (World* w = gameObject().world(); w && !gameObject().isTemplate()) {
        w->parentChanged(gameObject());
        w->activeStateMayHaveChanged(gameObject(), wasActive);
    }
}

// Each pass matches one name among direct children and takes the first match without backtracking:
// "A/B" fails if the first A has no B, even when a second A has one.
Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject().name() == part) { next = c; break; }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    auto& list = const_cast<Transform*>(this)->siblingList();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = siblingList();
    std::erase(list, this);
    // Clamped after the removal, so the index is the final place: in A, B, C, moving A to 5 clamps
    // to 2 and gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    if (boxWatched_) boxChanged();  // a layout group places its children in sibling order
}

void Transform::DetachChildren() {
    // Iterates over a copy, since SetParent erases each child from children_ during the loop.
    auto kids = children_;
    for (Transform* c : kids) c->SetParent(nullptr, true);
}

}  // namespace engine

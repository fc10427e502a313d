/*
 * Runs the life of one visible item between its uses. Awake records the children's poses, Drop
 * throws the item or its parts about and starts the fade, and Release undoes all this before
 * handing the prop to PropPool. A prop with no children is treated as a single body; otherwise
 * physics and shrinking apply to each child. At most one flight and one fade handle are held at a
 * time.
 */
#include "items/Prop.h"

#include "items/InventoryVisualizer.h"
#include "items/PropPool.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/TransformTweens.h"

using namespace engine;

namespace {
const bool propRegistered = RegisterComponent<Prop, Component>("Prop", [](auto& t) {
    t.field("_stackingBounds", &Prop::_stackingBounds);
    t.field("_childObjects", &Prop::_childObjects);
    t.field("Config", &Prop::Config);
});

constexpr float kFadeDelay = 3.f;
constexpr float kShrinkDuration = 0.4f;
}  // namespace

void Prop::Awake() {
    _initialPositions.clear();
    _initialRotations.clear();
    for (auto& c : _childObjects) {
        // A null child still gets an entry, so that indexes here match those of _childObjects when
        // Release restores the poses.
        _initialPositions.push_back(c ? c->localPosition() : Vec3{});
        _initialRotations.push_back(c ? c->localRotation() : Quat{});
    }
}

float Prop::Height() const {
    if (BoxCollider* b = _stackingBounds.get()) return b->size().y;
    return 0.f;
}

void Prop::SetFlight(Component* owner, RoutineHandle handle) {
    // The old flight must stop before its handle is overwritten, or two routines could move the
    // prop.
    StopFlight();
    _flightOwner.reset(owner);
    _flight = std::move(handle);
}

void Prop::StopFlight() {
    if (_flight.running())
        if (World* w = World::Current()) w->StopRoutine(_flight);
    _flight.reset();
    _flightOwner.reset();
}

void Prop::removePhysics() {
    auto strip = [](GameObject& g) {
        for (Rigidbody* rb : g.GetComponents<Rigidbody>()) Destroy(rb);
        for (Collider* c : g.GetComponents<Collider>()) c->setEnabled(false);
    };
    if (_childObjects.empty()) strip(gameObject());
    else
        for (auto& c : _childObjects)
            if (c) strip(c->gameObject());
}

// Motion stops first, so nothing moves the parts once their poses are restored. The pool call
// comes last, because it makes the prop available to the next GetProp.
void Prop::Release() {
    StopFlight();
    if (_fade.running()) StopRoutine(_fade);
    automated = false;
    InUse = false;
    removePhysics();
    if (InventoryVisualizer* owner = OwnerInventory.get()) owner->RemoveProp(this);
    OwnerInventory.reset();
    for (size_t i = 0; i < _childObjects.size(); ++i) {
        if (!_childObjects[i]) continue;
        if (i < _initialPositions.size()) _childObjects[i]->setLocalPosition(_initialPositions[i]);
        if (i < _initialRotations.size()) _childObjects[i]->setLocalRotation(_initialRotations[i]);
    }
    PropPool::ReleaseProp(this);
}

void Prop::Drop() {
    StopFlight();
    auto launch = [](GameObject& g) {
        for (Collider* c : g.GetComponents<Collider>()) c->setEnabled(true);
        Rigidbody* rb = g.GetComponent<Rigidbody>();
        if (!rb) rb = g.AddComponent<Rigidbody>();
        Vec3 dir = Random::onUnitSphere();
        // Folds the direction into the upper half, so parts never start downwards: (0.6, -0.8, 0)
        // becomes (0.6, 0.8, 0).
        dir.y = std::abs(dir.y);
        rb->AddForce(dir * Random::Range(1.f, 3.f), ForceMode::VelocityChange);
        rb->AddTorque(g.transform().TransformDirection(Random::onUnitSphere() * Random::Range(3.f, 9.f)));  // relative to the body
    };
    if (_childObjects.empty()) launch(gameObject());
    else
        for (auto& c : _childObjects)
            if (c) launch(c->gameObject());
    // Dropping again restarts the full delay.
    if (_fade.running()) StopRoutine(_fade);
    _fade = StartRoutine(fadeAway());
}

Routine Prop::fadeAway() {
    co_await WaitForSeconds(kFadeDelay);
    Ref<Prop> self(this);
    if (_childObjects.empty()) {
        // The size is saved before shrinking and put back after Release, when the prop is already
        // inactive and the jump is not seen.
        Vec3 scale = transform().localScale();
        DOScale(transform(), 0.f, kShrinkDuration).SetEase(Ease::InBack).SetLink(this).OnComplete([self, scale] {
            if (!self) return;
            self->Release();
            self->transform().setLocalScale(scale);
        });
        co_return;
    }
    // The prop goes back when the last part has shrunk; then every part gets its size back.
    auto remaining = std::make_shared<int>(0);
    // The callbacks outlive this routine, so the counter and sizes are shared. With three parts
    // the counter goes 3, 2, 1, 0, and only the last callback releases the prop.
    auto scales = std::make_shared<std::vector<std::pair<Ref<Transform>, Vec3>>>();
    for (auto& c : _childObjects)
        if (c) scales->emplace_back(c, c->localScale());
    for (auto& c : _childObjects) {
        if (!c) continue;
        ++*remaining;
        DOScale(*c, 0.f, kShrinkDuration).SetEase(Ease::InBack).SetLink(this).OnComplete([self, scales, remaining] {
            if (--*remaining > 0 || !self) return;
            self->Release();
            for (auto& [t, s] : *scales)
                if (t) t->setLocalScale(s);
        });
    }
    // With only null children no tween was started, so no callback would release the prop.
    if (*remaining == 0) Release();
}

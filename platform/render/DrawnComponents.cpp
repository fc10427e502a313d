/*
 * Sorts a scene's components into the lists the renderer draws from, and finds the animator that
 * governs an object. Collect and AnimatorAbove both classify through kindOf, whose table only
 * grows, so later frames mostly just look types up. The lists hold borrowed pointers and are
 * replaced on each Collect.
 */
#include "platform/render/DrawnComponents.h"

#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/graphics/Shape.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"

namespace engine::render {

DrawnComponents::Kind DrawnComponents::kindOf(Component& c) {
    const std::type_info* type = &typeid(c);
    for (const auto& [seen, kind] : kinds_)
        if (seen == type) return kind;
    Kind kind = Kind::Other;
    // The casts match subclasses too, and the first that fits decides.
    if (dynamic_cast<Shape*>(&c)) kind = Kind::Shape;
    else if (dynamic_cast<ParticleSystem*>(&c)) kind = Kind::Effect;
    else if (dynamic_cast<Animator*>(&c)) kind = Kind::Animator;
    kinds_.emplace_back(type, kind);
    return kind;
}

void DrawnComponents::Collect(const World& world, bool withEffects) {
    // Both are cleared even without effects, so last frame's never linger.
    shapes_.clear();
    effects_.clear();
    for (GameObject* g : world.AllObjects())
        for (const auto& owned : g->components()) {
            Component& c = *owned;
            if (c.destroyRequested() || !c.enabled()) continue;
            switch (kindOf(c)) {
                case Kind::Shape: shapes_.push_back(static_cast<Shape*>(&c)); break;
                case Kind::Effect:
                    if (withEffects) effects_.push_back(static_cast<ParticleSystem*>(&c));
                    break;
                default: break;
            }
        }
}

// Looks at the object itself, then at each parent, so the nearest animator wins. A disabled one
// still counts, unlike in Collect.
const Animator* DrawnComponents::AnimatorAbove(const GameObject& g) {
    // The walk yields only objects whose every ancestor is active, so no level needs the active check
    // GetComponentInParent makes.
    for (const Transform* t = &g.transform(); t; t = t->parent())
        for (const auto& owned : t->gameObject().components())
            if (!owned->destroyRequested() && kindOf(*owned) == Kind::Animator) return static_cast<const Animator*>(owned.get());
    return nullptr;
}

}  // namespace engine::render

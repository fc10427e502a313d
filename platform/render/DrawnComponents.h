#pragma once
// What the world renderer reads from the scene each frame, found in one walk over the live objects:
// the enabled shapes and effects in hierarchy order (the order FindObjectsOfType gives), and the
// animator above a shape. A component's kind is looked up by its dynamic type, one dynamic_cast per
// type ever seen rather than one per component per frame: the casts were most of the frame's scene walk.
#include <cstdint>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {
class Animator;
class Component;
class GameObject;
class ParticleSystem;
class Shape;
class World;
}  // namespace engine

namespace engine::render {

class DrawnComponents {
public:
    // Gathers the frame's shapes and, when `withEffects`, its effects.
    void Collect(const World& world, bool withEffects);
    const std::vector<Shape*>& shapes() const { return shapes_; }
    const std::vector<ParticleSystem*>& effects() const { return effects_; }
    // The animator GetComponentInParent<Animator>() finds for a collected shape's object.
    const Animator* AnimatorAbove(const GameObject& g);

private:
    enum class Kind : uint8_t { Other, Shape, Effect, Animator };
    Kind kindOf(Component& c);

    std::vector<std::pair<const std::type_info*, Kind>> kinds_;
    std::vector<Shape*> shapes_;
    std::vector<ParticleSystem*> effects_;
};

}  // namespace engine::render

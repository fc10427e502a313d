/*
 * Builds a colour tween whose callbacks hold a Ref rather than a raw pointer, so each tests that
 * the shape still exists before using it.
 */
#include "minigames/whackamole/ShapeColorTween.h"

#include "platform/tween/Tweens.h"

using namespace engine;

namespace whackamole {

Tween TweenShapeColor(Shape* shape, Color to, float duration) {
    if (!shape) return {};
    Ref<Shape> target(shape);
    return Tweens::To(
        shape, [target] { return target ? target->color : Color::white(); },
        [target](Color c) {
            if (target) target->color = c;
        },
        to, duration);
}

}  // namespace whackamole

#pragma once
// The board's lamps and bulbs change colour by tweening their shape's colour; the tween's target is the
// shape, so it dies with it and Tweens::Kill(shape) stops it.
#include "platform/graphics/Shape.h"
#include "platform/math/Color.h"
#include "platform/tween/Tween.h"

namespace whackamole {

engine::Tween TweenShapeColor(engine::Shape* shape, engine::Color to, float duration);

}  // namespace whackamole

#pragma once
// Tweens of interface boxes and colours that the windows share: anchored moves and alpha fades.
#include "platform/math/Vec.h"
#include "platform/tween/Tween.h"

namespace engine {
class CanvasGroup;
class Graphic;
class RectTransform;
}  // namespace engine

namespace ui {

engine::Tween DOAnchorPos(engine::RectTransform& rect, engine::Vec2 to, float duration);
engine::Tween DOAnchorPosY(engine::RectTransform& rect, float to, float duration);
// The graphic's colour alpha.
engine::Tween DOFade(engine::Graphic& graphic, float to, float duration);
engine::Tween DOFade(engine::CanvasGroup& group, float to, float duration);

}  // namespace ui

#pragma once
// Tween shortcuts for interface elements: each tween has its element as target, so it dies with it and
// Tweens::Kill(element) or Tweens::Complete(element) reach it.
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace engine {

inline Tween DOAnchorPos(RectTransform& r, Vec2 to, float duration) {
    return Tweens::To(&r, [p = &r] { return p->anchoredPosition(); }, [p = &r](Vec2 v) { p->setAnchoredPosition(v); }, to,
                      duration);
}

inline Tween DOAnchorPosX(RectTransform& r, float to, float duration) {
    return Tweens::To(&r, [p = &r] { return p->anchoredPosition().x; },
                      [p = &r](float x) { p->setAnchoredPosition({x, p->anchoredPosition().y}); }, to, duration);
}

inline Tween DOAnchorPosY(RectTransform& r, float to, float duration) {
    return Tweens::To(&r, [p = &r] { return p->anchoredPosition().y; },
                      [p = &r](float y) { p->setAnchoredPosition({p->anchoredPosition().x, y}); }, to, duration);
}

inline Tween DOFade(CanvasGroup& g, float to, float duration) {
    return Tweens::To(&g, [p = &g] { return p->alpha; }, [p = &g](float a) { p->alpha = a; }, to, duration);
}

// The graphic's colour alpha.
inline Tween DOFade(Graphic& g, float to, float duration) {
    return Tweens::To(&g, [p = &g] { return p->color.a; }, [p = &g](float a) { p->color.a = a; }, to, duration);
}

}  // namespace engine

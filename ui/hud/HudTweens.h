#pragma once
// Tween shortcuts for interface elements: each tween has its element as target, so it dies with it and
// Tweens::Kill(element) or Tweens::Complete(element) reach it.
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace hud {

inline engine::Tween DOAnchorPos(engine::RectTransform& r, engine::Vec2 to, float duration) {
    return engine::Tweens::To(&r, [p = &r] { return p->anchoredPosition(); },
                              [p = &r](engine::Vec2 v) { p->setAnchoredPosition(v); }, to, duration);
}

inline engine::Tween DOAnchorPosX(engine::RectTransform& r, float to, float duration) {
    return engine::Tweens::To(&r, [p = &r] { return p->anchoredPosition().x; },
                              [p = &r](float x) { p->setAnchoredPosition({x, p->anchoredPosition().y}); }, to, duration);
}

inline engine::Tween DOAnchorPosY(engine::RectTransform& r, float to, float duration) {
    return engine::Tweens::To(&r, [p = &r] { return p->anchoredPosition().y; },
                              [p = &r](float y) { p->setAnchoredPosition({p->anchoredPosition().x, y}); }, to, duration);
}

inline engine::Tween DOFade(engine::CanvasGroup& g, float to, float duration) {
    return engine::Tweens::To(&g, [p = &g] { return p->alpha; }, [p = &g](float a) { p->alpha = a; }, to, duration);
}

}  // namespace hud

/*
 * Builds tweens from a getter, a setter and an end value, with the animated object itself as the
 * target, the handle by which Tweens::Kill can find them.
 */
#include "ui/common/UiTweens.h"

#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

namespace ui {

Tween DOAnchorPos(RectTransform& rect, Vec2 to, float duration) {
    // The lambdas hold a plain pointer, which does not keep the object alive.
    RectTransform* r = &rect;
    return Tweens::To(r, [r] { return r->anchoredPosition(); }, [r](Vec2 v) { r->setAnchoredPosition(v); }, to, duration);
}

Tween DOAnchorPosY(RectTransform& rect, float to, float duration) {
    // Each step reads x afresh and writes it back, so x can be moved by something else meanwhile:
    // from (3, 10) towards y = 50, half way is (3, 30).
    RectTransform* r = &rect;
    return Tweens::To(
        r, [r] { return r->anchoredPosition().y; },
        [r](float y) { r->setAnchoredPosition({r->anchoredPosition().x, y}); }, to, duration);
}

Tween DOFade(Graphic& graphic, float to, float duration) {
    Graphic* g = &graphic;
    return Tweens::To(g, [g] { return g->color.a; }, [g](float a) { g->color.a = a; }, to, duration);
}

Tween DOFade(CanvasGroup& group, float to, float duration) {
    CanvasGroup* g = &group;
    return Tweens::To(g, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, to, duration);
}

}  // namespace ui

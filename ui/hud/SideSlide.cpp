/*
 * Runs one tween on an item's anchored position; both directions first ask Rest for the resting
 * place, and so end any slide still under way.
 */
#include "ui/hud/SideSlide.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"

using namespace engine;

namespace hud {

Vec2 SideSlide::Rest(RectTransform& item) {
    // Mid-slide the current position is no resting place, so the stored one is reused.
    if (tween_.IsActive()) tween_.Kill();
    else rest_ = item.anchoredPosition();
    return rest_;
}

void SideSlide::In(RectTransform& item, float duration) {
    const Vec2 rest = Rest(item);
    out_ = false;
    item.gameObject().SetActive(true);
    // With side_ at -1 and a resting x of 40, the item starts at -460.
    item.setAnchoredPosition(rest + Vec2{side_ * kDistance, 0});
    tween_ = DOAnchorPos(item, rest, duration).SetEase(Ease::OutBack);
}

void SideSlide::Out(RectTransform& item, float duration, std::function<void()> done) {
    const Vec2 rest = Rest(item);
    out_ = true;
    Ref<RectTransform> target(&item);
    tween_ = DOAnchorPos(item, rest + Vec2{side_ * kDistance, 0}, duration).SetEase(Ease::InBack).OnComplete([target, rest, done = std::move(done)] {
        RectTransform* rt = target.get();
        if (!rt) return;
        rt->gameObject().SetActive(false);
        rt->setAnchoredPosition(rest);
        if (done) done();
    });
}

}  // namespace hud

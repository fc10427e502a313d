// What the site's label does: the shake of a short wallet or a failed advertisement, the tutorial's
// shake loop, and the progress fill.
#include "core/gamemanager/GameManager.h"
#include "mall/sites/ContructionSite.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {

// Throb lays four steps of 0.3 s end to end, 1.2 s in all, so each tutorial shake comes to rest
// just as its life runs out.
constexpr float kTutorialShakeLife = 1.2f;
constexpr float kTutorialShakeFrequency = 0.3f;

// Reddens over f seconds, holds, then fades to white from 3f to 4f: with f = 0.1, red at 0.1 s and
// white at 0.4 s. The end colour is fixed at white, whatever the graphic had before.
void TintAndBack(Graphic& g, float f) {
    const Color warn(1.f, 0.3f, 0.3f, 1.f);
    Tweens::To(&g, [p = &g] { return p->color; }, [p = &g](Color c) { p->color = c; }, warn, f);
    Tweens::To(&g, [p = &g] { return p->color; }, [p = &g](Color c) { p->color = c; }, Color::white(), f).SetDelay(3 * f);
}

void Throb(Component* c, float f) {
    if (!c) return;
    Transform& t = c->transform();
    DOScale(t, 1.05f, f);
    DOScale(t, 1.f, f).SetDelay(f);
    DOScale(t, 1.05f, f).SetDelay(2 * f);
    DOScale(t, 1.f, f).SetDelay(3 * f);
}

}  // namespace

// The held handle marks a shake in progress, so callers may ask every frame and repeats are
// dropped.
void ContructionSite::ShakeConstructionSite(bool tint, bool warning, float lifeTime, float frequency) {
    if (shakeRoutine) return;
    shakeRoutine = StartRoutine(ShakeRoutine(tint, warning, lifeTime, frequency));
}

Routine ContructionSite::ShakeRoutine(bool tint, bool warning, float lifeTime, float f) {
    if (tint) {
        Image* frame = _frame.get();
        Image* tinted = frame && frame->gameObject().activeSelf() ? frame : _bg.get();
        if (tinted) TintAndBack(*tinted, f);
        if (Text* label = inventoryAmountText.get()) TintAndBack(*label, f);
        // The floating warning needs tint as well. It appears at the frame even when that is
        // inactive, else at the site.
        if (warning)
            if (GameManager* gm = GameManager::Instance())
                gm->CreateFloatingNoMoneyWarning(frame ? frame->transform().position() : transform().position());
    }
    Throb(_bg.get(), f);
    Throb(_icon.get(), f);
    Throb(inventoryAmountText.get(), f);
    // The tweens run by themselves; this wait only sets when the next shake is accepted.
    co_await WaitForSeconds(lifeTime);
    shakeRoutine.reset();
}

void ContructionSite::ShakeForTutorial() { StartRoutine(TutorialShakeLoop()); }

Routine ContructionSite::TutorialShakeLoop() {
    while (!_constructed) {
        ShakeConstructionSite(false, false, kTutorialShakeLife, kTutorialShakeFrequency);
        co_await WaitForSeconds(kTutorialShakeLife);
    }
}

void ContructionSite::UpdateProgress() {
    // With 1000 required and 250 left the fill is 0.75. A site without a price counts as full,
    // which also avoids dividing by zero.
    UpdateProgress(_requiredCash > 0 ? 1.f - static_cast<float>(_remainingCashAmount) / static_cast<float>(_requiredCash) : 1.f);
}

void ContructionSite::UpdateProgress(float fill) {
    if (!ShowProgress()) return;
    if (Image* progress = _progress.get()) progress->fillAmount = fill;
}

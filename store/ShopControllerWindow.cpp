// Opening, closing and rebuilding the store window.
#include "core/gamemanager/GameManager.h"
#include "core/gamemanager/WindowAds.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "services/core/PelkCore.h"
#include "store/ShopController.h"
#include "store/ShopUI.h"

namespace shop {

namespace {

engine::ScrollRect* ScrollOf(ShopUI& window) { return window.GetComponentInChildren<engine::ScrollRect>(true); }

const char kPromptsKey = 0;

}  // namespace

// The window covers the mall: a reward prompt due meanwhile (a boost's bonus, a bag walked onto) waits
// until it has gone, instead of opening unseen beneath it.
void ShopController::HoldMallPrompts(bool held) {
    _promptsHeld = held;
    if (GameManager* gm = GameManager::Instance()) gm->MallPrompts().SetHeld(held, &kPromptsKey);
}

void ShopController::OpenShop(bool animate) {
    ShopController* controller = instance();
    if (!controller || _open) return;
    _open = true;
    HoldMallPrompts(true);
    // A closing slide still running must not finish (and announce the close) under the open store.
    controller->KillSlide();
    controller->BuildWindow(animate ? Show::Slide : Show::Place);
    if (engine::GameObject* bgr = controller->bgrImage.get()) bgr->SetActive(true);
    WindowAds::Suspend();
}

void ShopController::CloseShop(bool animate) {
    ShopController* controller = instance();
    if (!_open) return;
    _open = false;
    if (!controller) {
        HoldMallPrompts(false);
        return;
    }
    if (engine::GameObject* bgr = controller->bgrImage.get()) bgr->SetActive(false);
    controller->KillSlide();
    const bool pending = controller->_pendingBuild.running();
    // The replacement of a window being rebuilt is never built now.
    controller->StopRoutine(controller->_pendingBuild);
    ShopUI* window = controller->shopUI.get();
    if (window && !pending && animate) {
        engine::RectTransform& box = engine::RectTransform::Ensure(window->gameObject());
        engine::Ref<ShopController> self(controller);
        controller->_slide = engine::Tweens::To(&box, [p = &box] { return p->anchoredPosition(); },
                                                [p = &box](engine::Vec2 v) { p->setAnchoredPosition(v); },
                                                engine::Vec2{0, HiddenY}, SlideDuration)
                                 .SetEase(engine::Ease::InBack)
                                 .SetUpdate(true)
                                 .SetLink(controller)
                                 .OnComplete([self] {
                                     if (ShopController* c = self.get()) c->FinishClose();
                                 });
        return;
    }
    if (window || pending) controller->FinishClose();
    else HoldMallPrompts(false);
}

void ShopController::FinishClose() {
    if (ShopUI* window = shopUI.get()) window->gameObject().SetActive(false);
    HoldMallPrompts(false);
    ShopClosed.Invoke();
    WindowAds::Resume();
}

void ShopController::ReBuildShop() {
    ShopController* controller = instance();
    if (!controller || !_open) return;
    controller->BuildWindow(Show::Keep);
}

void ShopController::KillSlide() {
    _slide.Kill();
    _slide = {};
}

// The first build is immediate; later ones replace the window at the end of the frame. Requests made
// while a replacement is pending join it (an opening's slide wins over keeping the window in place).
void ShopController::BuildWindow(Show show) {
    if (_pendingBuild.running()) {
        if (show > _pendingShow) _pendingShow = show;
        return;
    }
    ShopUI* old = shopUI.get();
    if (!old) {
        if (CreateWindow()) ShowWindow(show);
        return;
    }
    engine::ScrollRect* scroll = ScrollOf(*old);
    const float position = scroll ? scroll->verticalNormalizedPosition() : 1.f;
    KillSlide();
    engine::Destroy(&old->gameObject());
    shopUI.reset();
    _pendingShow = show;
    _pendingBuild = StartRoutine(BuildAtEndOfFrame(position));
}

engine::Routine ShopController::BuildAtEndOfFrame(float scroll) {
    co_await engine::EndOfFrame();
    _pendingBuild.reset();
    if (!_open) co_return;
    ShopUI* window = CreateWindow();
    if (!window) co_return;
    if (engine::ScrollRect* s = ScrollOf(*window)) s->setVerticalNormalizedPosition(scroll);
    ShowWindow(_pendingShow);
}

ShopUI* ShopController::CreateWindow() {
    engine::GameObject* prefab = shopPrefab.get();
    if (!prefab || !shopConfig) {
        engine::Log::Warning("[SHOP] The store has no window template or no catalogue");
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(*prefab, &transform());
    ShopUI* window = go->GetComponent<ShopUI>();
    if (!window) {
        engine::Log::Warning("[SHOP] The window template carries no ShopUI");
        engine::Destroy(go);
        return nullptr;
    }
    shopUI.reset(window);
    ++_windowsBuilt;
    window->Setup(*shopConfig);
    return window;
}

// Shows the window that is up now: slid in from below, placed, or (after a rebuild of an open store)
// simply where a shown window stands.
void ShopController::ShowWindow(Show show) {
    ShopUI* window = shopUI.get();
    if (!window) return;
    engine::RectTransform& box = engine::RectTransform::Ensure(window->gameObject());
    window->gameObject().SetActive(true);
    if (show != Show::Slide) {
        box.setAnchoredPosition({0, 0});
        return;
    }
    box.setAnchoredPosition({0, HiddenY});
    _slide = engine::Tweens::To(&box, [p = &box] { return p->anchoredPosition(); },
                                [p = &box](engine::Vec2 v) { p->setAnchoredPosition(v); }, engine::Vec2{0, 0}, SlideDuration)
                 .SetEase(engine::Ease::OutBack)
                 .SetUpdate(true)
                 .SetLink(this);
}

}  // namespace shop

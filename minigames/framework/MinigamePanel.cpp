/*
 * Creates panels from templates, animates their body and limits their presses. A derived panel
 * calls open to pop the body up, asks TakePress before acting on a button, and ends through
 * hideClass. Opening and closing share one tween slot, so starting either kills the other. The
 * pressed and closing flags are not reset, so a panel serves for one showing.
 */
#include "minigames/framework/MinigamePanel.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

using namespace engine;

GameObject* MinigamePanel::instantiateTemplate(const std::string& path) {
    GameObject* original = Resources::LoadTemplate(path);
    if (!original) {
        Log::Error("[MINIGAMES] No panel template \"" + path + "\"");
        return nullptr;
    }
    GameObject* copy = Instantiate(*original);
    copy->setName(path);
    return copy;
}

void MinigamePanel::open() {
    Transform* body = insideBgr.get();
    if (!body) return;
    body->setLocalScale({0.9f, 0.9f, 0.9f});
    _scaleTween.Kill();
    _scaleTween = DOScale(*body, 1.f, kAnimDuration).SetEase(Ease::OutBack).SetUpdate(true).SetLink(this);
}

void MinigamePanel::hideClass() {
    // Setting the flag before anything else keeps a second call from restarting the shrink, and
    // makes TakePress refuse presses while the panel shrinks.
    if (_closing) return;
    _closing = true;
    // The component may sit on a child of the template, so the whole hierarchy's root is what gets
    // destroyed. The handle lets the completion check that it still exists.
    Ref<GameObject> root(&transform().root()->gameObject());
    Transform* body = insideBgr.get();
    _scaleTween.Kill();
    // Without a body there is no tween whose completion could destroy the panel, so it goes at
    // once.
    if (!body) {
        Destroy(root.get());
        return;
    }
    _scaleTween = DOScale(*body, 0.f, kAnimDuration)
                      .SetEase(Ease::InBack)
                      .SetUpdate(true)
                      .SetLink(this)
                      .OnComplete([root] {
                          if (root) Destroy(root.get());
                      });
}

bool MinigamePanel::TakePress() {
    // Closing refuses too, because hideClass can run before any button has been pressed.
    if (_pressed || _closing) return false;
    _pressed = true;
    return true;
}

// The button is held by a handle because it may be destroyed during the wait; RevealNoThanks then
// receives null and returns.
Routine MinigamePanel::ShowNoThanksAfter(Ref<GameObject> button, float delay) {
    co_await WaitForSeconds(delay);
    RevealNoThanks(button.get());
}

void MinigamePanel::RevealNoThanks(GameObject* go) {
    if (!go) return;
    go->SetActive(true);
    // Passing true includes texts on inactive children. Each fade starts from the text's current
    // alpha, so one already at 1 shows no fade, and the handles cover a text destroyed midway.
    for (Text* text : go->GetComponentsInChildren<Text>(true)) {
        Ref<Text> t(text);
        Tweens::To(text, [t] { return t ? t->color.a : 1.f; }, [t](float a) { if (t) t->color.a = a; }, 1.f, kAnimDuration);
    }
}

namespace {
const bool minigamePanelRegistered = RegisterComponent<MinigamePanel, Component>("MinigamePanel", [](auto& t) {
    t.field("insideBgr", &MinigamePanel::insideBgr);
    t.field("gameText", &MinigamePanel::gameText);
});
}  // namespace

/*
 * Routes each message to the current toast canvas, opening one when there is none. The first
 * message fills the authored toast; a later one clones that toast, puts the clone first among the
 * children and pushes the others down. Every message restarts a single countdown that destroys the
 * canvas, so the stack lives on while messages keep coming in time. The game manager reaches show
 * through a link registered at start-up.
 */
#include "ui/hud/MessageCanvas.h"

#include "core/gamemanager/GameManagerLinks.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/LogExcerpt.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "ui/common/GameSceneWindow.h"

using namespace engine;

Ref<MessageCanvas> MessageCanvas::_instance;

namespace {
// The game manager shows its toasts (store grants) through this link.
struct MessagesLink : IManagedMessages {
    void Show(const std::string& message, float duration) override { MessageCanvas::show(message, duration); }
};

const bool messageCanvasRegistered = [] {
    RegisterComponent<MessageCanvas, Component>("MessageCanvas", [](auto& t) {
        t.field("textContainer", &MessageCanvas::textContainer);
        t.field("canvasGroup", &MessageCanvas::canvasGroup);
        t.field("messageText", &MessageCanvas::messageText);
    });
    // Static, so the pointer handed over stays valid after this lambda returns.
    static MessagesLink link;
    GameManagerLinks::SetMessages(&link, nullptr);
    return true;
}();
}  // namespace

// A canvas already marked for destruction counts as none, so a message arriving then opens a new
// one instead of vanishing with the old.
MessageCanvas* MessageCanvas::instance() {
    MessageCanvas* c = _instance.get();
    return c && !c->gameObject().destroyRequested() ? c : nullptr;
}

void MessageCanvas::show(const std::string& message, float duration) {
    if (MessageCanvas* open = instance()) {
        open->Add(message, duration);
        return;
    }
    if (!Resources::LoadTemplate(TemplatePath)) {
        Log::Warning(std::string("[HUD] no toast template \"") + TemplatePath + "\"; message not shown: " + engine::LogExcerpt(message));
        return;
    }
    GameObject* made = ui::InstantiateWindow(TemplatePath, "MessageCanvas", "toast");
    if (!made) return;
    MessageCanvas* canvas = made->GetComponent<MessageCanvas>();
    if (!canvas) {
        Log::Warning(std::string("[HUD] the toast template \"") + TemplatePath + "\" has no MessageCanvas");
        Destroy(made);
        return;
    }
    _instance.reset(canvas);
    canvas->First(message, duration);
}

void MessageCanvas::First(const std::string& message, float duration) {
    if (Text* t = messageText.get()) t->text = message;
    if (RectTransform* toast = textContainer.get()) Animate(*toast, canvasGroup.get(), duration);
    ScheduleSelfDestruction(duration + kLinger);
}

void MessageCanvas::Add(const std::string& message, float duration) {
    // The old countdown must stop first, or it would destroy the canvas while the new toast is
    // showing.
    StopRoutine(selfDestroyCoroutine);
    Transform& root = transform();
    for (size_t i = 0; i < root.childCount(); ++i) {
        auto* toast = root.GetChild(i)->gameObject().GetComponent<RectTransform>();
        if (!toast) continue;
        // A toast still dropping in lands at once, so the push starts from its place.
        Tweens::Complete(toast);
        // A toast resting at y -100 goes to -250, and to -400 with the message after that.
        engine::DOAnchorPosY(*toast, toast->anchoredPosition().y - kPushDown, kDropDuration).SetEase(Ease::OutBack);
    }
    if (RectTransform* source = textContainer.get()) {
        // Cloning after the loop keeps the new toast out of the push.
        GameObject* copy = Instantiate(source->gameObject(), &root, false);
        copy->transform().SetAsFirstSibling();
        auto* group = copy->GetComponent<CanvasGroup>();
        // The authored toast may have faded out already, and its clone must start visible.
        if (group) group->alpha = 1;
        // messageText points into the authored toast, so the clone's text is found through its
        // first child.
        if (Transform* first = copy->transform().GetChild(0))
            if (auto* text = first->gameObject().GetComponent<Text>()) text->text = message;
        if (auto* toast = copy->GetComponent<RectTransform>()) Animate(*toast, group, duration);
    }
    ScheduleSelfDestruction(duration + kLinger);
}

void MessageCanvas::Animate(RectTransform& toast, CanvasGroup* group, float duration) {
    toast.setAnchoredPosition({toast.anchoredPosition().x, toast.rect().height});
    engine::DOAnchorPosY(toast, kDropY, kDropDuration).SetEase(Ease::OutBack);
    // With a duration of 2 the fade runs from 2 s to 2.5 s, and the canvas goes at about 3 s.
    if (group) engine::DOFade(*group, 0, kFadeDuration).SetDelay(duration);
}

void MessageCanvas::ScheduleSelfDestruction(float seconds) { selfDestroyCoroutine = StartRoutine(SelfDestruct(seconds)); }

Routine MessageCanvas::SelfDestruct(float seconds) {
    co_await WaitForSeconds(seconds);
    co_await EndOfFrame();
    if (_instance.get() == this) _instance.reset();
    Destroy(&gameObject());
}

void MessageCanvas::OnDestroy() {
    // A newer canvas may have taken the reference since this one was told to go, and that one must
    // stay.
    if (_instance.get() == this) _instance.reset();
}

std::string MessageCanvas::Messages() const {
    std::string out;
    const Transform& root = transform();
    for (size_t i = 0; i < root.childCount(); ++i) {
        const Transform* toast = root.GetChild(i);
        // A child without a text on its own first child is skipped and leaves no empty entry.
        const Transform* first = toast->childCount() > 0 ? toast->GetChild(0) : nullptr;
        const Text* text = first ? first->gameObject().GetComponent<Text>() : nullptr;
        if (!text) continue;
        if (!out.empty()) out += " | ";
        out += text->text;
    }
    return out;
}

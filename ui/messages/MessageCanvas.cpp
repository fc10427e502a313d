/*
 * Shows toasts on one shared canvas, reached through MessagesLink or the static show. With no
 * canvas open, show builds one from the template and ShowFirst fills the authored toast; otherwise
 * Add pushes down what is there and copies that same toast for the new message. Both paths end in
 * Animate, which drops and later fades the toast, and in RestartSelfDestroy, so one countdown at a
 * time governs the whole canvas.
 */
#include "ui/messages/MessageCanvas.h"

#include <vector>

#include "core/gamemanager/GameManagerLinks.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "platform/tween/Tweens.h"
#include "ui/common/UiTweens.h"

using namespace engine;

Ref<MessageCanvas> MessageCanvas::instance;

namespace {

constexpr float kDropTo = -100.f;
constexpr float kDropDuration = 0.3f;
constexpr float kPushDown = 150.f;
constexpr float kFadeDuration = 0.5f;

struct MessagesLink : IManagedMessages {
    void Show(const std::string& message, float duration) override { MessageCanvas::show(message, duration); }
};

const bool registered = [] {
    RegisterComponent<MessageCanvas, Component>("MessageCanvas", [](auto& t) {
        t.field("textContainer", &MessageCanvas::textContainer);
        t.field("canvasGroup", &MessageCanvas::canvasGroup);
        t.field("messageText", &MessageCanvas::messageText);
    });
    static MessagesLink link;
    GameManagerLinks::SetMessages(&link, nullptr);
    return true;
}();

}  // namespace

void MessageCanvas::show(const std::string& message, float duration) {
    if (MessageCanvas* open = instance.get()) {
        open->Add(message, duration);
        return;
    }
    GameObject* tpl = Resources::LoadTemplate(TemplatePath);
    if (!tpl) {
        Log::Error(std::string("No message template \"") + TemplatePath + "\"");
        return;
    }
    GameObject* go = World::Get().Instantiate(*tpl);
    go->setName("MessageCanvas");
    MessageCanvas* canvas = go->GetComponent<MessageCanvas>();
    if (!canvas) {
        Destroy(go);
        return;
    }
    instance.reset(canvas);
    canvas->ShowFirst(message, duration);
}

void MessageCanvas::ShowFirst(const std::string& message, float duration) {
    if (Text* t = messageText.get()) t->text = message;
    if (RectTransform* toast = textContainer.get()) Animate(*toast, canvasGroup.get(), duration);
    RestartSelfDestroy(duration + 1.f);
}

void MessageCanvas::Add(const std::string& message, float duration) {
    StopRoutine(selfDestroyCoroutine);
    RectTransform* first = textContainer.get();
    if (!first) return;
    Transform& root = first->transform().parent() ? *first->transform().parent() : transform();
    for (Transform* child : std::vector<Transform*>(root.children())) {
        RectTransform* box = child->gameObject().GetComponent<RectTransform>();
        if (!box) continue;
        // Finishes a drop still running, so the push starts from its end and not from a mid-way
        // height: a toast caught at -40 goes to -100 first and is then sent to -250.
        Tweens::Complete(box);
        const Vec2 at = box->anchoredPosition();
        ui::DOAnchorPos(*box, {at.x, at.y - kPushDown}, kDropDuration).SetEase(Ease::OutBack).SetLink(this);
    }
    GameObject* copy = world().Instantiate(first->gameObject(), &root);
    copy->transform().SetAsFirstSibling();
    CanvasGroup* group = copy->GetComponent<CanvasGroup>();
    // The copy is taken from the first toast, which may already have faded, so its alpha is set
    // back to full.
    if (group) group->alpha = 1;
    if (Transform* label = copy->transform().GetChild(0))
        if (Text* t = label->gameObject().GetComponent<Text>()) t->text = message;
    if (RectTransform* box = copy->GetComponent<RectTransform>()) Animate(*box, group, duration);
    RestartSelfDestroy(duration + 1.f);
}

void MessageCanvas::Animate(RectTransform& toast, CanvasGroup* group, float duration) {
    // Starts the toast one box height up: with a height of 120 it drops from 120 to -100.
    toast.setAnchoredPosition({toast.anchoredPosition().x, toast.rect().height});
    ui::DOAnchorPosY(toast, kDropTo, kDropDuration).SetEase(Ease::OutBack).SetLink(this);
    // For a duration of 2 the fade runs from 2 s to 2.5 s, done before the canvas goes at about 3
    // s.
    if (group) ui::DOFade(*group, 0.f, kFadeDuration).SetDelay(duration).SetLink(this);
}

void MessageCanvas::RestartSelfDestroy(float seconds) {
    // Without this the countdown of an earlier message would take the canvas away under a later
    // one.
    StopRoutine(selfDestroyCoroutine);
    selfDestroyCoroutine = StartRoutine(SelfDestroy(seconds));
}

Routine MessageCanvas::SelfDestroy(float seconds) {
    co_await WaitForSeconds(seconds);
    co_await EndOfFrame();
    // Cleared before the destroy, so that the next show builds a new canvas and does not add to
    // this one.
    if (instance.get() == this) instance.reset();
    Destroy(&gameObject());
}

void MessageCanvas::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

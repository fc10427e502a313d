/*
 * Loops a routine that puts the element at its start and tweens it to its end, one pass per
 * duration. The isSwiping flag is read only between passes: clearing it lets the current swipe
 * finish, and setting it again later does not restart the ended loop.
 */
#include "ui/behaviours/SwipeToStart.h"

#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"

using namespace engine;

namespace {
const bool swipeToStartRegistered = RegisterComponent<SwipeToStart, Component>("SwipeToStart", [](auto& t) {
    t.field("startVector", &SwipeToStart::startVector);
    t.field("endVector", &SwipeToStart::endVector);
    t.field("duration", &SwipeToStart::duration);
    t.field("easeFunction", &SwipeToStart::easeFunction);
    t.field("isSwiping", &SwipeToStart::isSwiping);
});
}  // namespace

void SwipeToStart::Start() {
    if (GetComponent<RectTransform>()) StartRoutine(Swipe());
}

Routine SwipeToStart::Swipe() {
    while (isSwiping) {
        const int passStart = Time::frameCount();
        // Looked up again on each pass, since the component may be gone after the wait.
        RectTransform* rt = GetComponent<RectTransform>();
        if (!rt) co_return;
        // Without this jump back, the second pass would start where it ends and show no motion.
        rt->setAnchoredPosition(startVector);
        engine::DOAnchorPos(*rt, endVector, duration).SetEase(easeFunction);
        co_await WaitForSeconds(duration);
        // Every pass takes at least a frame, even with no duration.
        if (Time::frameCount() == passStart) co_await NextFrame();
    }
}

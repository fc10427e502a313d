#pragma once
// Short toast messages stacked at the top of the screen. The first `show` opens a canvas made from the
// template "MessageCanvas"; later ones push the older toasts down and drop the new one in on top. Each
// toast fades after its own duration; the canvas and all its toasts go `duration` + 1 s after the latest
// toast was shown.
#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace engine

class MessageCanvas : public engine::Component {
public:
    static constexpr const char* TemplatePath = "MessageCanvas";
    static constexpr float kDropY = -100;
    static constexpr float kDropDuration = 0.3f;
    static constexpr float kPushDown = 150;
    static constexpr float kFadeDuration = 0.5f;
    static constexpr float kLinger = 1;  // seconds the canvas outlives its latest toast's duration

    // The open toast canvas, or none.
    static MessageCanvas* instance();
    static void show(const std::string& message, float duration);

    // Authored with the template: the first toast's rectangle, its fade group and its text.
    engine::Ref<engine::RectTransform> textContainer;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Text> messageText;

    // The toasts' texts, newest first.
    std::string Messages() const;

    void OnDestroy() override;

private:
    void First(const std::string& message, float duration);
    void Add(const std::string& message, float duration);
    void Animate(engine::RectTransform& toast, engine::CanvasGroup* group, float duration);
    void ScheduleSelfDestruction(float seconds);
    engine::Routine SelfDestruct(float seconds);

    engine::RoutineHandle selfDestroyCoroutine;
    static engine::Ref<MessageCanvas> _instance;
};

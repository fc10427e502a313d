#pragma once
// Short toast messages stacked at the top of the screen. The first message opens the canvas; each
// later one pushes the older toasts down and drops in above them. The canvas, with every toast on it,
// goes `duration` + 1 s after the last message came.
#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

class MessageCanvas : public engine::Component {
public:
    static constexpr const char* TemplatePath = "MessageCanvas";

    static void show(const std::string& message, float duration);
    static MessageCanvas* Instance() { return instance.get(); }

    void OnDestroy() override;

    // Authored: the first toast's box, its fade group and its text.
    engine::Ref<engine::RectTransform> textContainer;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Text> messageText;
    engine::RoutineHandle selfDestroyCoroutine;

private:
    void ShowFirst(const std::string& message, float duration);
    void Add(const std::string& message, float duration);
    void Animate(engine::RectTransform& toast, engine::CanvasGroup* group, float duration);
    void RestartSelfDestroy(float seconds);
    engine::Routine SelfDestroy(float seconds);

    static engine::Ref<MessageCanvas> instance;
};

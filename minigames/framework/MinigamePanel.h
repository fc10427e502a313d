#pragma once
// What the three arcade panels share: the body that pops open and shrinks away, the title, and the
// rule that a panel answers one press only. Opening scales the body from 0.9 to 1 with an overshoot,
// closing scales it to 0 and then destroys the panel's root; both run in real time, so a game that
// has slowed or stopped its clock still sees its panels move.
#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"

class MinigamePanel : public engine::Component {
public:
    static constexpr float kAnimDuration = 0.3f;

    engine::Ref<engine::Transform> insideBgr;
    engine::Ref<engine::Text> gameText;

    // Close and destroy (once; later calls do nothing).
    void hideClass();
    bool closing() const { return _closing; }

protected:
    void open();
    // True the first time a button of this panel acts; every later press is refused.
    bool TakePress();
    // The no-thanks button shows after `delay` game seconds and its text fades in.
    engine::Routine ShowNoThanksAfter(engine::Ref<engine::GameObject> button, float delay);
    // Lambdas stay out of coroutine bodies (g++ 12 frees their captures with the coroutine).
    static void RevealNoThanks(engine::GameObject* button);
    // A panel made from the template `path`, its root renamed to the template's name.
    template <class T>
    static T* create(const std::string& path);
    static engine::GameObject* instantiateTemplate(const std::string& path);

private:
    bool _closing = false;
    bool _pressed = false;
    engine::Tween _scaleTween;
};

template <class T>
T* MinigamePanel::create(const std::string& path) {
    engine::GameObject* root = instantiateTemplate(path);
    return root ? root->GetComponentInChildren<T>(true) : nullptr;
}

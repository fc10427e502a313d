/*
 * Runs a floating text wholly from tweens queued in Awake, while LateUpdate copies the main
 * camera's rotation. Rect and text are optional: without one, its tween is skipped.
 */
#include "mall/props/WaiterText.h"

#include "platform/camera/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {
const bool waiterTextRegistered = RegisterComponent<WaiterText, Component>("WaiterText");
// Must outlast the tweens: the rise and fade start at 1 s and end at 2.5 s, leaving 0.1 s.
constexpr float kLifeTime = 2.6f;
constexpr float kRiseDelay = 1.f;
constexpr float kRiseDuration = 1.5f;
constexpr float kRiseHeight = 3.f;
}  // namespace

void WaiterText::Awake() {
    Destroy(&gameObject(), kLifeTime);
    DOScale(transform(), 0.06f, 0.4f);
    // The delay equals the first tween's length, so the two never drive the scale together.
    DOScale(transform(), 0.05f, 0.6f).SetDelay(0.4f);
    if (RectTransform* rect = GetComponent<RectTransform>()) {
        // The height is an end value for the anchored y, not an offset; x is kept.
        Tweens::To(rect, [rect] { return rect->anchoredPosition().y; },
                   [rect](float y) { rect->setAnchoredPosition(Vec2{rect->anchoredPosition().x, y}); }, kRiseHeight, kRiseDuration)
            .SetDelay(kRiseDelay);
    }
    if (Text* text = GetComponent<Text>()) {
        Tweens::To(text, [text] { return text->color.a; }, [text](float a) { text->color.a = a; }, 0.f, kRiseDuration)
            .SetDelay(kRiseDelay);
    }
}

void WaiterText::LateUpdate() {
    if (Camera* cam = Camera::main()) transform().setRotation(cam->transform().rotation());
}

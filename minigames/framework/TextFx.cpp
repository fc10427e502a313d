/*
 * Plays one-shot floating text showings. PlayEffect starts ApplyEffect as a routine, which has
 * BeginShowing clone and place the authored text, waits, hands the clone to MoveShowing for its
 * tweens, and destroys it when the move's time is up. BeginShowing has to come first, because it
 * works out _startPos and _endPos, which MoveShowing then reads. The tweens run on their own, so
 * both the routine and the tween callbacks check that the clone still exists before touching it.
 */
#include "minigames/framework/TextFx.h"

#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

namespace {
const bool textFxRegistered = RegisterComponent<TextFx, Component>("TextFx", [](auto& t) {
    t.field("startAtMesh", &TextFx::startAtMesh);
    t.field("meshToStart", &TextFx::meshToStart);
    t.field("startPoint", &TextFx::startPoint);
    t.field("useEndPoint", &TextFx::useEndPoint);
    t.field("endPoint", &TextFx::endPoint);
    t.field("effectHorizontalMagnitude", &TextFx::effectHorizontalMagnitude);
    t.field("effectVerticalMagnitude", &TextFx::effectVerticalMagnitude);
    t.field("waitAtStart", &TextFx::waitAtStart);
    t.field("effectDuration", &TextFx::effectDuration);
    t.field("moveEasing", &TextFx::moveEasing);
    t.field("isJumping", &TextFx::isJumping);
    t.field("jumpCount", &TextFx::jumpCount);
    t.field("jumpEasing", &TextFx::jumpEasing);
    t.field("isFading", &TextFx::isFading);
    t.field("fadeDuration", &TextFx::fadeDuration);
    t.field("fadeStart", &TextFx::fadeStart);
    t.field("fadeEnd", &TextFx::fadeEnd);
    t.field("isScaling", &TextFx::isScaling);
    t.field("scaleDuration", &TextFx::scaleDuration);
    t.field("scaleStart", &TextFx::scaleStart);
    t.field("scaleEnd", &TextFx::scaleEnd);
    t.field("scaleEasing", &TextFx::scaleEasing);
    t.field("effectedText", &TextFx::effectedText);
    t.field("testFx", &TextFx::testFx);
    t.field("deActivateOnFinish", &TextFx::deActivateOnFinish);
    t.field("killLastFx", &TextFx::killLastFx);
});

// A curve without keys leaves the tween's own ease in place, so an unset curve in the scene still
// gives a usable motion.
Tween& Eased(Tween& t, const AnimationCurve& curve) {
    if (curve.length() > 0) t.SetEase(curve);
    return t;
}
}  // namespace

// Changes the authored text, not a clone already on screen, so call it before PlayEffect for the
// new words to show.
void TextFx::OverrideText(const std::string& newText) {
    if (effectedText) effectedText->text = newText;
}

void TextFx::PlayEffect() { StartRoutine(ApplyEffect()); }

void TextFx::Update() {
    // While testFx is set, each press of mouse button 0, wherever it lands, starts another
    // showing.
    if (testFx && Input::GetMouseButtonDown(0)) {
        Log::Info("Effect Started");
        PlayEffect();
    }
}

Routine TextFx::ApplyEffect() {
    Ref<GameObject> clone = BeginShowing();
    // Empty when effectedText is unset or the copy could not be made; there is nothing to move or
    // destroy then.
    if (!clone) co_return;
    if (waitAtStart > 0) co_await WaitForSeconds(waitAtStart);
    // The clone can disappear during the wait, for instance along with its canvas, so it is
    // checked again.
    if (!clone) co_return;
    MoveShowing(clone.get());
    // Only the move's duration is waited for. A fade or scale set to 2 seconds with an
    // effectDuration of 1 is cut off half way by the destroy.
    co_await WaitForSeconds(effectDuration);
    if (clone) Destroy(clone.get());
}

Ref<GameObject> TextFx::BeginShowing() {
    Text* source = effectedText.get();
    if (!source) return {};
    GameObject* canvas = GameObject::Find("UICanvas");
    GameObject* copy = Instantiate(source->gameObject(), canvas ? &canvas->transform() : nullptr);
    if (!copy) return {};
    Text* text = copy->GetComponent<Text>();
    if (startAtMesh && meshToStart) {
        Camera* cam = Camera::main();
        const Vec3 p = cam ? cam->WorldToScreenPoint(meshToStart->transform().position()) : Vec3{};
        _startPos = {p.x, p.y};
    } else {
        _startPos = startPoint;
    }
    // Without an end point the magnitudes are an offset: a start of {100, 200} with magnitudes {0,
    // 50} ends at {100, 250}.
    _endPos = useEndPoint ? endPoint : _startPos + Vec2{effectHorizontalMagnitude, effectVerticalMagnitude};
    // Alpha, scale and position are set before SetActive, so the copy of an inactive source first
    // appears in its starting state.
    if (isFading && text) text->color.a = fadeStart;
    if (isScaling) copy->transform().setLocalScale({scaleStart, scaleStart, scaleStart});
    if (RectTransform* rect = copy->GetComponent<RectTransform>()) rect->setAnchoredPosition(_startPos);
    copy->SetActive(true);
    return Ref<GameObject>(copy);
}

void TextFx::MoveShowing(GameObject* copy) {
    Text* text = copy->GetComponent<Text>();
    if (RectTransform* rect = copy->GetComponent<RectTransform>()) {
        Ref<RectTransform> r(rect);
        const Vec2 from = _startPos, to = _endPos;
        const float hop = effectVerticalMagnitude;
        // A jumpCount of zero or less still gives one hop.
        const int hops = jumpCount < 1 ? 1 : jumpCount;
        if (isJumping) {
            // The travel is linear; each hop is one arch of the jump curve's shape.
            AnimationCurve arch = jumpEasing;
            // The tween drives f from 0 to 1, and the setter turns it into a position. Everything
            // is captured by value because the tween outlives this call.
            Tween t = Tweens::To(rect, [] { return 0.f; }, [r, from, to, hop, hops, arch](float f) {
                if (!r) return;
                // The fraction of f * hops is the place within the current hop: with 2 hops, f =
                // 0.75 gives 1.5 and so 0.5, the middle of the second arch. At f = 1 the fraction
                // is 0 again.
                float local = f * static_cast<float>(hops);
                local -= static_cast<float>(static_cast<int>(local));
                // The fallback is a parabola that is 0 at both ends and 1 in the middle, so a hop
                // rises effectVerticalMagnitude above the straight line and the text lands on its
                // end point.
                const float shape = arch.length() > 0 ? arch.Evaluate(local) : 4.f * local * (1.f - local);
                r->setAnchoredPosition(from + (to - from) * f + Vec2{0, hop * shape});
            }, 1.f, effectDuration);
            // A linear f keeps all hops equally long; moveEasing has no part in a jumping move.
            t.SetEase(Ease::Linear);
        } else {
            Tween t = Tweens::To(rect, [r] { return r ? r->anchoredPosition() : Vec2{}; },
                                 [r](Vec2 v) { if (r) r->setAnchoredPosition(v); }, to, effectDuration);
            Eased(t, moveEasing);
        }
    }
    if (isFading && text) {
        Ref<Text> t(text);
        Tweens::To(text, [t] { return t ? t->color.a : 0.f; }, [t](float a) { if (t) t->color.a = a; }, fadeEnd, fadeDuration);
    }
    if (isScaling) {
        Tween t = DOScale(copy->transform(), scaleEnd, scaleDuration);
        Eased(t, scaleEasing);
    }
}

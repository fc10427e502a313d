#pragma once
// Making, killing and asking about tweens of the current world.
//
// Any value with a getter and a setter tweens with To (float, int, Vec2, Vec3, Color, Quat):
//   Tweens::To([this] { return speedBoost; }, [this](float v) { speedBoost = v; }, 0.f, 2.f);
//
// Typed shortcuts for other components are one line each, in the component's own files; give the
// component as target so the tween dies with it and Tweens::Kill(component) stops it:
//   inline Tween DOFade(CanvasGroup& g, float to, float duration) {
//       return Tweens::To(&g, [p = &g] { return p->alpha; }, [p = &g](float a) { p->alpha = a; }, to, duration);
//   }
//   inline Tween DOAnchorPos(RectTransform& r, Vec2 to, float duration) {
//       return Tweens::To(&r, [p = &r] { return p->anchoredPosition(); },
//                         [p = &r](Vec2 v) { p->setAnchoredPosition(v); }, to, duration);
//   }
#include <functional>
#include <memory>
#include <type_traits>

#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/ValueTween.h"

namespace engine {

template <class Getter>
using TweenValueOf = std::decay_t<std::invoke_result_t<Getter&>>;

class Tweens {
public:
    // From the getter's value when the tween first moves (after its delay) to `end`.
    template <class Getter, class Setter>
    static Tween To(Getter getter, Setter setter, TweenValueOf<Getter> end, float duration) {
        using T = TweenValueOf<Getter>;
        TweenSystem* sys = RequireSystem();
        if (!sys) return {};
        return sys->Add(std::make_shared<ValueTween<T>>(std::function<T()>(std::move(getter)),
                                                        std::function<void(T)>(std::move(setter)), end, duration));
    }
    // The same with its target set.
    template <class Getter, class Setter>
    static Tween To(Object* target, Getter getter, Setter setter, TweenValueOf<Getter> end, float duration) {
        Tween t = To(std::move(getter), std::move(setter), end, duration);
        t.SetTarget(target);
        return t;
    }

    // complete: each jumps to its end and runs OnComplete before dying. Answers how many were reached.
    static int Kill(const Object* target, bool complete = false);
    static int KillById(const TweenId& id, bool complete = false);
    static int KillAll(bool complete = false);
    static int Complete(const Object* target);
    static int CompleteById(const TweenId& id);
    static int Pause(const Object* target);
    static int Play(const Object* target);
    static bool IsTweening(const Object* target, bool alsoCheckIfPlaying = false);
    static bool IsTweeningId(const TweenId& id, bool alsoCheckIfPlaying = false);
    static int ActiveCount();

    static engine::Sequence Sequence();

private:
    static TweenSystem* RequireSystem();
};

// A float through a getter and a setter.
Tween DOFloat(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);

// Tweens of no object.
namespace DOVirtual {
// Calls onUpdate with the eased value every step.
Tween Float(float from, float to, float duration, std::function<void(float)> onUpdate);
// Calls fn once after `delay` seconds, of real time by default. Kill() cancels it; Kill(true) calls it now.
Tween DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale = true);
}  // namespace DOVirtual

}  // namespace engine

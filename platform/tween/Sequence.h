#pragma once
// A timeline of tweens, intervals and callbacks played as one tween.
//
//   Sequence s = Tweens::Sequence();
//   s.Append(DOLocalMoveY(t, 4, 0.5f)).Join(DOScale(t, 2, 0.5f)).AppendInterval(0.2f)
//    .AppendCallback([this] { Ring(); }).Append(DOLocalMoveY(t, 0, 0.5f));
//
// A tween added to a sequence leaves the tween list: the sequence moves it, and its own Kill, Pause...
// are ignored (its options and callbacks still apply). Each tween reads its start value when the
// sequence first reaches it, so appended moves chain. Add everything in the frame the sequence is made:
// once it has started it takes nothing more. A sequence eases Linear unless told otherwise; its
// callbacks run when its time passes them going forward.
#include <functional>

#include "platform/tween/Tween.h"

namespace engine {

class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::weak_ptr<TweenState> state) : Tween(std::move(state)) {}
    // A new, empty sequence in the current world (Tweens::Sequence() says the same).
    static Sequence Create();

    // At the current end.
    Sequence& Append(const Tween& tween);
    // At the start of the tween added last.
    Sequence& Join(const Tween& tween);
    // At `atPosition` seconds.
    Sequence& Insert(float atPosition, const Tween& tween);
    // At the start, pushing everything else later by its length.
    Sequence& Prepend(const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atPosition, std::function<void()> fn);
    Sequence& PrependCallback(std::function<void()> fn) { return InsertCallback(0, std::move(fn)); }
};

}  // namespace engine

/*
 * Builds the tweens that move, turn, scale, shake and bounce a Transform. Plain properties go
 * through value, which wraps a getter and a setter in a ValueTween; Euler rotation, look-at,
 * vibration and jumps have their own TweenState classes, which read the starting pose in Startup
 * and compute each later pose from it in Apply. Each factory ends in add, which hands the state to
 * the tween system of the transform's world and makes the transform its target. States and lambdas
 * hold bare Transform pointers, so they must not be run once the transform is gone.
 */
#include "platform/tween/TransformTweens.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/runtime/World.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/ValueTween.h"
#include "platform/tween/Vibration.h"

namespace engine {

namespace {

// Takes the system from the transform's own world, not from TweenSystem::Current() as a sequence
// does. The target set here ties the tween to the transform whose bare pointer its state holds.
Tween add(Transform& t, std::shared_ptr<TweenState> state) {
    Tween h = t.world().system<TweenSystem>().Add(std::move(state));
    h.SetTarget(&t);
    return h;
}

// Callers spell out T, because it can't be deduced from a lambda passed as a std::function.
template <class T>
Tween value(Transform& t, std::function<T()> get, std::function<void(T)> set, T to, float duration) {
    return add(t, std::make_shared<ValueTween<T>>(std::move(get), std::move(set), to, duration));
}

// One axis of a vector property, leaving the other two live (so X and Y tweens can run together).
Tween axis(Transform& t, bool local, int i, float to, float duration) {
    // The lambdas outlive this call, so they capture the pointer by value. The index i is 0, 1 or
    // 2 for x, y and z.
    Transform* p = &t;
    auto get = [p, local, i] { return (local ? p->localPosition() : p->position())[i]; };
    auto set = [p, local, i](float v) {
        Vec3 pos = local ? p->localPosition() : p->position();
        pos[i] = v;
        if (local) p->setLocalPosition(pos);
        else p->setPosition(pos);
    };
    return value<float>(t, get, set, to, duration);
}

Tween scaleAxis(Transform& t, int i, float to, float duration) {
    Transform* p = &t;
    return value<float>(
        t, [p, i] { return p->localScale()[i]; },
        [p, i](float v) {
            // The scale is read again at every write, so a tween on another axis keeps what it has
            // written.
            Vec3 s = p->localScale();
            s[i] = v;
            p->setLocalScale(s);
        },
        to, duration);
}

Quat getRotation(const Transform* t, bool local) { return local ? t->localRotation() : t->rotation(); }
void setRotation(Transform* t, bool local, Quat q) {
    if (local) t->setLocalRotation(q);
    else t->setRotation(q);
}

// Turns a transform in one of two ways. Fast and FastBeyond360 head for an Euler goal, while the
// two axis modes add a turn of end_ to the starting rotation. Fast blends quaternions and
// FastBeyond360 blends the angles: from 0 to 720, the first sees the same orientation at both
// ends, and the second makes two full turns.
class RotateTween final : public TweenState {
public:
    RotateTween(Transform* t, bool local, Vec3 end, RotateMode mode, float seconds)
        : t_(t), local_(local), end_(end), mode_(mode) {
        duration = seconds;
    }

    // Swaps the ends: the given angles become the start and the present rotation the goal. With a
    // current angle of 90 and end_ of 30, a relative call starts at 120 and goes to 90. The start
    // is written at once, so the pose changes before the tween begins. The axis modes have no
    // Euler goal to swap, so they are left as they are.
    void ApplyFrom(bool isRelative) override {
        if (startedUp || !targetAlive() || !euler()) return;
        Vec3 current = getRotation(t_, local_).eulerAngles();
        start_ = isRelative ? current + end_ : end_;
        endEuler_ = current;
        from_ = true;
        setRotation(t_, local_, Quat::Euler(start_));
    }
    bool ApplyFromValue(const std::any& v) override {
        // The pointer form of any_cast gives null for another type instead of throwing, so a value
        // that is not a Vec3 ends in false with nothing changed.
        const Vec3* e = std::any_cast<Vec3>(&v);
        if (startedUp || !targetAlive() || !euler() || !e) return false;
        start_ = *e;
        endEuler_ = end_;
        // fromValue_ records that the goal is still the authored end_, so Startup can apply
        // relative to it. After ApplyFrom the goal is a measured rotation and must stay as it is.
        fromValue_ = from_ = true;
        setRotation(t_, local_, Quat::Euler(start_));
        return true;
    }

protected:
    bool euler() const { return mode_ == RotateMode::Fast || mode_ == RotateMode::FastBeyond360; }

    // The relative option is read here, so it may be set after the tween is made. Starting at 90
    // with end_ 30, the goal is 120 when relative and 30 otherwise. A start given beforehand is
    // kept instead of being read from the transform.
    void Startup() override {
        startQ_ = from_ ? Quat::Euler(start_) : getRotation(t_, local_);
        if (!from_) {
            start_ = startQ_.eulerAngles();
            endEuler_ = relative ? start_ + end_ : end_;
        } else if (fromValue_ && relative) {
            endEuler_ = start_ + end_;
        }
        endQ_ = Quat::Euler(endEuler_);
    }

    void Apply(float e, float, int loopIndex) override {
        // Incremental loops carry on from where the last one ended: halfway through loop index 2,
        // k is 2.5, which is two and a half times the turn.
        const float k = (loopType == LoopType::Incremental ? static_cast<float>(loopIndex) : 0.f) + e;
        switch (mode_) {
            case RotateMode::Fast: setRotation(t_, local_, Quat::SlerpUnclamped(startQ_, endQ_, e)); break;
            case RotateMode::FastBeyond360: setRotation(t_, local_, Quat::Euler(start_ + (endEuler_ - start_) * k)); break;
            // Multiplying on the right turns about the object's own axes. WorldAxisAdd multiplies
            // on the left, which turns about the axes of the space the rotation is read in: the
            // parent's when local_ is set.
            case RotateMode::LocalAxisAdd: setRotation(t_, local_, startQ_ * Quat::Euler(end_ * k)); break;
            case RotateMode::WorldAxisAdd: setRotation(t_, local_, Quat::Euler(end_ * k) * startQ_); break;
        }
    }

private:
    Transform* t_;
    bool local_;
    Vec3 end_;
    RotateMode mode_;
    Vec3 start_{}, endEuler_{};
    Quat startQ_, endQ_;
    bool from_ = false, fromValue_ = false;
};

// Turns towards a fixed point. The direction is worked out once at the start, so moving the
// transform during the tween does not change the final rotation.
class LookAtTween final : public TweenState {
public:
    LookAtTween(Transform* t, Vec3 towards, Vec3 up, float seconds) : t_(t), towards_(towards), up_(up) {
        duration = seconds;
    }

protected:
    void Startup() override {
        start_ = t_->rotation();
        Vec3 dir = towards_ - t_->position();
        // A point closer than about 1e-6 units gives no usable direction, so the tween then holds
        // the starting rotation.
        end_ = dir.sqrMagnitude() < 1e-12f ? start_ : Quat::LookRotation(dir, up_);
    }
    void Apply(float e, float, int) override { t_->setRotation(Quat::SlerpUnclamped(start_, end_, e)); }

private:
    Transform* t_;
    Vec3 towards_, up_;
    Quat start_, end_;
};

enum class Channel { Position, Scale, Rotation };

// Punches and shakes: an offset path from the start value, built when the tween starts.
class VibrateTween final : public TweenState {
public:
    struct Shape {
        bool shake;
        Vec3 amount;  // punch or strength
        int vibrato;
        // Read as randomness by a shake and as elasticity by a punch.
        float elasticityOrRandomness;
        bool fadeOut;
    };
    VibrateTween(Transform* t, Channel channel, Shape shape, float seconds, TweenSystem* random)
        : t_(t), channel_(channel), shape_(shape), random_(random) {
        duration = seconds;
    }

protected:
    void Startup() override {
        // For the Rotation channel this stores the scale, which Apply does not read there.
        startV_ = channel_ == Channel::Position ? t_->localPosition() : t_->localScale();
        startQ_ = t_->localRotation();
        // The path is built at the start and not in the constructor, so it uses the duration as it
        // stands then. Random numbers are drawn here alone, so sampling the same progress twice
        // gives the same offset.
        if (shape_.shake)
            path_ = Vibration::ShakePath(shape_.amount, duration, shape_.vibrato, shape_.elasticityOrRandomness,
                                         shape_.fadeOut, [this] { return random_->Random01(); });
        else
            path_ = Vibration::PunchPath(shape_.amount, duration, shape_.vibrato, shape_.elasticityOrRandomness);
    }
    // Each offset is added to the saved start and not to the current value, so offsets don't pile
    // up from frame to frame. Anything else that writes the same channel during the tween is
    // overwritten.
    void Apply(float e, float, int) override {
        Vec3 off = Vibration::Sample(path_, e);
        switch (channel_) {
            case Channel::Position: t_->setLocalPosition(startV_ + off); break;
            case Channel::Scale: t_->setLocalScale(startV_ + off); break;
            case Channel::Rotation: t_->setLocalRotation(startQ_ * Quat::Euler(off)); break;
        }
    }

private:
    Transform* t_;
    Channel channel_;
    Shape shape_;
    TweenSystem* random_;
    Vec3 startV_;
    Quat startQ_;
    std::vector<Vec3> path_;
};

// Moves in a straight line from start to end and adds hops on y. The eased value drives the line
// and the raw time drives the hops, so an ease changes the travel but not the rhythm of the jumps.
class JumpTween final : public TweenState {
public:
    // A count below 1 becomes 1, so there is at least one hop.
    JumpTween(Transform* t, bool local, Vec3 end, float power, int jumps, float seconds)
        : t_(t), local_(local), end_(end), power_(power), jumps_(std::max(1, jumps)) {
        duration = seconds;
    }

protected:
    void Startup() override {
        start_ = local_ ? t_->localPosition() : t_->position();
        // Relative turns the stored offset into an absolute end once the start is known.
        if (relative) end_ = start_ + end_;
    }
    void Apply(float e, float raw, int) override {
        Vec3 p = Vec3::LerpUnclamped(start_, end_, e);
        // Each hop is a parabola over an equal share of the time, touching down between hops.
        float phase = std::clamp(raw, 0.f, 1.f) * static_cast<float>(jumps_);
        float f = phase - std::floor(phase);
        // f * (1 - f) peaks at 0.25, so the factor 4 makes power_ the height of the hop above the
        // line. With two jumps, raw 0.25 gives phase 0.5 and the full height; raw 1 gives f = 0,
        // which lands exactly on the line.
        p.y += power_ * 4.f * f * (1.f - f);
        if (local_) t_->setLocalPosition(p);
        else t_->setPosition(p);
    }

private:
    Transform* t_;
    bool local_;
    Vec3 end_;
    float power_;
    int jumps_;
    Vec3 start_;
};

// The tween system is passed in as well because a shake draws its random numbers from it when it
// starts.
Tween vibrate(Transform& t, Channel c, VibrateTween::Shape shape, float duration) {
    TweenSystem& sys = t.world().system<TweenSystem>();
    return add(t, std::make_shared<VibrateTween>(&t, c, shape, duration, &sys));
}

Vec3 uniform(float v) { return {v, v, v}; }

}  // namespace

Tween DOMove(Transform& t, Vec3 to, float duration) {
    Transform* p = &t;
    return value<Vec3>(t, [p] { return p->position(); }, [p](Vec3 v) { p->setPosition(v); }, to, duration);
}
Tween DOMoveX(Transform& t, float to, float duration) { return axis(t, false, 0, to, duration); }
Tween DOMoveY(Transform& t, float to, float duration) { return axis(t, false, 1, to, duration); }
Tween DOMoveZ(Transform& t, float to, float duration) { return axis(t, false, 2, to, duration); }

Tween DOLocalMove(Transform& t, Vec3 to, float duration) {
    Transform* p = &t;
    return value<Vec3>(t, [p] { return p->localPosition(); }, [p](Vec3 v) { p->setLocalPosition(v); }, to, duration);
}
Tween DOLocalMoveX(Transform& t, float to, float duration) { return axis(t, true, 0, to, duration); }
Tween DOLocalMoveY(Transform& t, float to, float duration) { return axis(t, true, 1, to, duration); }
Tween DOLocalMoveZ(Transform& t, float to, float duration) { return axis(t, true, 2, to, duration); }

Tween DOScale(Transform& t, Vec3 to, float duration) {
    Transform* p = &t;
    return value<Vec3>(t, [p] { return p->localScale(); }, [p](Vec3 v) { p->setLocalScale(v); }, to, duration);
}
Tween DOScale(Transform& t, float to, float duration) { return DOScale(t, uniform(to), duration); }
Tween DOScaleX(Transform& t, float to, float duration) { return scaleAxis(t, 0, to, duration); }
Tween DOScaleY(Transform& t, float to, float duration) { return scaleAxis(t, 1, to, duration); }
Tween DOScaleZ(Transform& t, float to, float duration) { return scaleAxis(t, 2, to, duration); }

Tween DORotate(Transform& t, Vec3 toEuler, float duration, RotateMode mode) {
    return add(t, std::make_shared<RotateTween>(&t, false, toEuler, mode, duration));
}
Tween DOLocalRotate(Transform& t, Vec3 toEuler, float duration, RotateMode mode) {
    return add(t, std::make_shared<RotateTween>(&t, true, toEuler, mode, duration));
}
// Blends quaternions through a ValueTween, so it takes no RotateMode and knows nothing of extra
// full turns.
Tween DORotateQuaternion(Transform& t, Quat to, float duration) {
    Transform* p = &t;
    return value<Quat>(t, [p] { return p->rotation(); }, [p](Quat q) { p->setRotation(q); }, to, duration);
}
Tween DOLocalRotateQuaternion(Transform& t, Quat to, float duration) {
    Transform* p = &t;
    return value<Quat>(t, [p] { return p->localRotation(); }, [p](Quat q) { p->setLocalRotation(q); }, to, duration);
}
Tween DOLookAt(Transform& t, Vec3 towards, float duration, Vec3 up) {
    return add(t, std::make_shared<LookAtTween>(&t, towards, up, duration));
}

// Punches fill the fadeOut slot with true, but PunchPath takes no such argument, so it has no
// effect on them.
Tween DOPunchPosition(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
    return vibrate(t, Channel::Position, {false, punch, vibrato, elasticity, true}, duration);
}
Tween DOPunchScale(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
    return vibrate(t, Channel::Scale, {false, punch, vibrato, elasticity, true}, duration);
}
Tween DOPunchRotation(Transform& t, Vec3 punchEuler, float duration, int vibrato, float elasticity) {
    return vibrate(t, Channel::Rotation, {false, punchEuler, vibrato, elasticity, true}, duration);
}

// Shakes take the duration before the strength, while punches take the vector first.
Tween DOShakePosition(Transform& t, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    return vibrate(t, Channel::Position, {true, strength, vibrato, randomness, fadeOut}, duration);
}
// A single strength is used for all three axes, so this also shakes along z; pass a Vec3 to leave
// an axis still.
Tween DOShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return DOShakePosition(t, duration, uniform(strength), vibrato, randomness, fadeOut);
}
Tween DOShakeRotation(Transform& t, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    return vibrate(t, Channel::Rotation, {true, strength, vibrato, randomness, fadeOut}, duration);
}
Tween DOShakeRotation(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return DOShakeRotation(t, duration, uniform(strength), vibrato, randomness, fadeOut);
}
Tween DOShakeScale(Transform& t, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    return vibrate(t, Channel::Scale, {true, strength, vibrato, randomness, fadeOut}, duration);
}
Tween DOShakeScale(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return DOShakeScale(t, duration, uniform(strength), vibrato, randomness, fadeOut);
}

// The end is a world position here and a local one in DOLocalJump; the hops rise along y of that
// same space.
Tween DOJump(Transform& t, Vec3 end, float jumpPower, int numJumps, float duration) {
    return add(t, std::make_shared<JumpTween>(&t, false, end, jumpPower, numJumps, duration));
}
Tween DOLocalJump(Transform& t, Vec3 end, float jumpPower, int numJumps, float duration) {
    return add(t, std::make_shared<JumpTween>(&t, true, end, jumpPower, numJumps, duration));
}

}  // namespace engine

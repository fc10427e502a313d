/*
 * Simulates particle effects: a ParticleSimulation in the world steps the enabled effects once per
 * post-update, and Simulate ages, moves and removes particles before it spawns new ones. Play,
 * Stop, Pause and Clear fan out through forEach to the Self methods, which set flags or empty the
 * list and leave the rest to the next Simulate. playing_, emitting_ and paused_ are separate
 * flags, so a one-shot can stop emitting and still count as playing while its particles die out.
 */
#include "platform/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Quat.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "platform/runtime/WorldSystem.h"

namespace engine {

namespace {
class ParticleSimulation : public WorldSystem {
public:
    using WorldSystem::WorldSystem;
    void Add(ParticleSystem& p) { systems_.emplace_back(&p); }
    // Empties the slot instead of erasing it, so the indexes used by OnPostUpdate stay put; the
    // sweep at the end of that pass drops it.
    void Remove(ParticleSystem& p) {
        for (auto& r : systems_)
            if (r.get() == &p) r.reset();
    }
    void OnPostUpdate() override {
        const TimeState& t = world().time();
        for (size_t i = 0; i < systems_.size(); ++i)
            if (ParticleSystem* p = systems_[i].get())
                p->Simulate(p->main.useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
        std::erase_if(systems_, [](const Ref<ParticleSystem>& r) { return r.get() == nullptr; });
    }

private:
    std::vector<Ref<ParticleSystem>> systems_;
};
}  // namespace

template <class F>
void ParticleSystem::forEach(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>(true)) f(*p);
}

void ParticleSystem::addRecord(ParticleRecordKind kind, int count) {
    // The loop below needs this too: with a capacity of 0 it would keep popping an empty deque.
    if (recordCapacity == 0) return;
    while (record_.size() >= recordCapacity) record_.pop_front();
    World* w = gameObject().world();  // none for a template
    record_.push_back({w ? w->time().frameCount : 0, kind, count});
}

void ParticleSystem::Play(bool withChildren) { forEach(withChildren, [](ParticleSystem& p) { p.playSelf(); }); }
void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior b) {
    forEach(withChildren, [b](ParticleSystem& p) { p.stopSelf(b); });
}
void ParticleSystem::Pause(bool withChildren) { forEach(withChildren, [](ParticleSystem& p) { p.pauseSelf(); }); }
void ParticleSystem::Clear(bool withChildren) { forEach(withChildren, [](ParticleSystem& p) { p.clearSelf(); }); }

// Resumes a paused effect, ignores one that is still emitting, and otherwise starts a new cycle. A
// one-shot past its duration has emitting_ false, so it restarts while its old particles live on.
void ParticleSystem::playSelf() {
    addRecord(ParticleRecordKind::Play, 0);
    if (paused_) {  // resumes where it was
        paused_ = false;
        return;
    }
    if (playing_ && emitting_) return;  // already running: no restart
    playing_ = true;
    emitting_ = true;
    burstDone_ = false;
    time_ = 0;
    emitCarry_ = 0;
}

void ParticleSystem::stopSelf(ParticleSystemStopBehavior behavior) {
    addRecord(ParticleRecordKind::Stop, 0);
    playing_ = false;
    // A stopped effect must not stay paused, or Simulate would return early and the remaining
    // particles would hang in place.
    paused_ = false;
    emitting_ = false;
    time_ = 0;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) particles_.clear();
}

void ParticleSystem::pauseSelf() {
    addRecord(ParticleRecordKind::Pause, 0);
    // An idle, empty effect is not marked paused; otherwise the next Play would only clear the
    // flag and start nothing.
    if (playing_ || !particles_.empty()) paused_ = true;
}

void ParticleSystem::clearSelf() {
    addRecord(ParticleRecordKind::Clear, 0);
    particles_.clear();
}

float ParticleSystem::nextRandom() {
    // xorshift32: cheap, and private to this effect.
    randomState_ ^= randomState_ << 13;
    randomState_ ^= randomState_ >> 17;
    randomState_ ^= randomState_ << 5;
    // The top 24 bits fit a float exactly, so the result runs from 0 up to but not including 1.
    // The state must start nonzero, since xorshift maps 0 to 0.
    return static_cast<float>(randomState_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::spawn(int count) {
    int room = std::max(0, main.maxParticles - particleCount());
    // With 990 alive and a maximum of 1000, a request for 25 adds 10; the rest are dropped, not
    // queued.
    count = std::min(count, room);
    if (count <= 0) return;
    const Transform& t = transform();
    const Vec3 origin = t.position();
    const Quat rotation = t.rotation();
    const float cone = std::clamp(shape.angle, 0.f, 180.f) * kDeg2Rad;
    const float lifetime = std::max(0.f, main.startLifetime);
    for (int i = 0; i < count; ++i) {
        // Uniform over the cone's cap: cos(tilt) evenly between cos(cone) and 1.
        const float cosTilt = 1.f - nextRandom() * (1.f - std::cos(cone));
        // For a 60 degree cone, a draw of 0.5 gives a cosine of 0.75, a tilt of about 41 degrees.
        // The max keeps rounding from handing sqrt a negative number.
        const float sinTilt = std::sqrt(std::max(0.f, 1.f - cosTilt * cosTilt));
        const float turn = nextRandom() * 2.f * kPi;
        const Vec3 dir = rotation * Vec3{sinTilt * std::cos(turn), cosTilt, sinTilt * std::sin(turn)};
        // The square root spreads the starts evenly over the disc: a draw of 0.25 lands at half
        // the radius, which encloses a quarter of the area.
        const float spread = std::max(0.f, shape.radius) * std::sqrt(nextRandom());
        const float at = nextRandom() * 2.f * kPi;
        const Vec3 offset = rotation * Vec3{spread * std::cos(at), 0, spread * std::sin(at)};
        particles_.push_back({origin + offset, dir * main.startSpeed, lifetime, lifetime});
    }
}

void ParticleSystem::Emit(int count) {
    addRecord(ParticleRecordKind::Emit, count);
    spawn(count);
}

void ParticleSystem::Simulate(float dt) {
    if (paused_ || dt <= 0) return;
    dt *= std::max(0.f, main.simulationSpeed);
    // Age and move first, so a particle born this step lives its whole lifetime from now.
    const Vec3 fall = Vec3{0, -9.81f, 0} * (main.gravityModifier * dt);
    for (Particle& p : particles_) {
        p.remaining -= dt;
        p.velocity = p.velocity + fall;
        p.position = p.position + p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.remaining <= 0; });
    // Checked only after ageing, so particles left by Stop, or added by Emit on a stopped effect,
    // still move and die.
    if (!playing_) return;
    if (emitting_ && emission.enabled) {
        if (!burstDone_) {
            spawn(emission.burstCount);
            burstDone_ = true;
        }
        float step = dt;
        float duration = std::max(1e-4f, main.duration);
        // A one-shot emits only for what is left of its cycle: at 4.75 s of 5, a 0.5 s step counts
        // as 0.25 s.
        if (!main.loop) step = std::min(step, std::max(0.f, duration - time_));
        // The fraction carries over: at 10 per second, a 0.25 s step gives 2.5, so 2 are born and
        // 0.5 waits; the next such step reaches 3.
        emitCarry_ += emission.rateOverTime * step;
        int born = static_cast<int>(std::floor(emitCarry_));
        emitCarry_ -= static_cast<float>(born);
        spawn(born);
    }
    if (emitting_) {
        time_ += dt;
        float duration = std::max(1e-4f, main.duration);
        if (time_ >= duration) {
            if (main.loop) {
                // Keeps the overshoot, so 5.25 s in a 5 s cycle becomes 0.25 s; the new cycle's
                // burst comes in the following step.
                time_ = std::fmod(time_, duration);
                burstDone_ = false;
            } else {
                time_ = duration;
                emitting_ = false;
            }
        }
    }
    if (!emitting_ && particles_.empty()) playing_ = false;  // a finished one-shot
}

void ParticleSystem::OnEnable() {
    world().system<ParticleSimulation>().Add(*this);
    if (playOnAwake) playSelf();
}

void ParticleSystem::OnDisable() {
    // With all three flags down, playSelf starts a fresh cycle on the next enable instead of
    // resuming or returning early.
    playing_ = paused_ = emitting_ = false;
    particles_.clear();
    if (auto s = world().findSystem<ParticleSimulation>()) s->Remove(*this);
}

namespace {
const bool particleSystemRegistered = [] {
    RegisterRecord<ParticleSystemMainModule>("ParticleSystemMainModule", [](auto& t) {
        t.field("duration", &ParticleSystemMainModule::duration);
        t.field("loop", &ParticleSystemMainModule::loop);
        t.field("startLifetime", &ParticleSystemMainModule::startLifetime);
        t.field("maxParticles", &ParticleSystemMainModule::maxParticles, FieldRange{0, 100000});
        t.field("simulationSpeed", &ParticleSystemMainModule::simulationSpeed, FieldRange{0, 100});
        t.field("useUnscaledTime", &ParticleSystemMainModule::useUnscaledTime);
        t.field("startSpeed", &ParticleSystemMainModule::startSpeed);
        t.field("startSize", &ParticleSystemMainModule::startSize);
        t.field("startColor", &ParticleSystemMainModule::startColor);
        t.field("gravityModifier", &ParticleSystemMainModule::gravityModifier);
    });
    RegisterRecord<ParticleSystemShapeModule>("ParticleSystemShapeModule", [](auto& t) {
        t.field("angle", &ParticleSystemShapeModule::angle);
        t.field("radius", &ParticleSystemShapeModule::radius);
    });
    RegisterRecord<ParticleSystemEmissionModule>("ParticleSystemEmissionModule", [](auto& t) {
        t.field("enabled", &ParticleSystemEmissionModule::enabled);
        t.field("rateOverTime", &ParticleSystemEmissionModule::rateOverTime, FieldRange{0, 100000});
        t.field("burstCount", &ParticleSystemEmissionModule::burstCount, FieldRange{0, 100000});
    });
    RegisterComponent<ParticleSystem, Component>("ParticleSystem", [](auto& t) {
        t.field("main", &ParticleSystem::main);
        t.field("emission", &ParticleSystem::emission);
        t.field("shape", &ParticleSystem::shape);
        t.field("playOnAwake", &ParticleSystem::playOnAwake);
    });
    return true;
}();
}  // namespace

}  // namespace engine

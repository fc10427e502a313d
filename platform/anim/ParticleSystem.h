#pragma once
// Particle effects as state: whether the effect plays and emits, and how many particles are alive.
// Each particle lives main.startLifetime seconds; while emitting, emission.rateOverTime particles are
// born per second, plus emission.burstCount at the start of each cycle. A cycle lasts main.duration;
// a looping effect starts the next one, a one-shot effect stops emitting and stops playing once its
// last particle is gone. The simulation runs in the world's OnPostUpdate (game time, or real time
// with main.useUnscaledTime). Nothing is drawn here; the renderer reads particleCount().
//
// Play/Stop/Pause/Clear act on the child effects too when withChildren is set (the default).
// Stop keeps the living particles (they die out) unless told to clear them. Emit(n) adds particles at
// once, playing or not. With playOnAwake the effect plays whenever its object becomes active;
// deactivating it stops and clears it.
#include <cstddef>
#include <deque>
#include <vector>

#include "platform/runtime/Component.h"

namespace engine {

struct ParticleSystemMainModule {
    float duration = 5;
    bool loop = true;
    float startLifetime = 5;
    int maxParticles = 1000;
    float simulationSpeed = 1;
    bool useUnscaledTime = false;
};

struct ParticleSystemEmissionModule {
    bool enabled = true;
    float rateOverTime = 10;
    int burstCount = 0;  // born at the start of every cycle
};

enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

enum class ParticleRecordKind { Play, Stop, Pause, Clear, Emit };
struct ParticleRecordEntry {
    int frame = 0;
    ParticleRecordKind kind = ParticleRecordKind::Play;
    int count = 0;  // Emit: particles asked for
};

class ParticleSystem : public Component {
public:
    // Authored fields.
    ParticleSystemMainModule main;
    ParticleSystemEmissionModule emission;
    bool playOnAwake = true;

    size_t recordCapacity = 64;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Emit(int count);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isEmitting() const { return playing_ && !paused_ && emitting_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_ && particles_.empty(); }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }  // seconds into the current cycle

    const std::deque<ParticleRecordEntry>& record() const { return record_; }

    void OnEnable() override;
    void OnDisable() override;

    // One simulation step (called by the world's particle pass).
    void Simulate(float dt);

private:
    void playSelf();
    void stopSelf(ParticleSystemStopBehavior behavior);
    void pauseSelf();
    void clearSelf();
    void spawn(int count);
    void addRecord(ParticleRecordKind kind, int count);
    template <class F>
    void forEach(bool withChildren, F&& f);

    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    bool burstDone_ = false;
    float time_ = 0;
    float emitCarry_ = 0;
    std::vector<float> particles_;  // remaining life of each particle
    std::deque<ParticleRecordEntry> record_;
};

}  // namespace engine

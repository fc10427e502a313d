#pragma once
// Particle effects: whether the effect plays and emits, and each living particle. Each particle lives
// main.startLifetime seconds; while emitting, emission.rateOverTime particles are born per second, plus
// emission.burstCount at the start of each cycle. A cycle lasts main.duration; a looping effect starts
// the next one, a one-shot effect stops emitting and stops playing once its last particle is gone. The
// simulation runs in the world's OnPostUpdate (game time, or real time with main.useUnscaledTime).
//
// A particle is born at the effect's position and flies at main.startSpeed in a direction within
// shape.angle degrees of the effect's up (from a point within shape.radius of it), pulled down by
// main.gravityModifier times 9.81 m/s2; it keeps its place in the world when the effect moves on. Its
// colour is main.startColor, its alpha fading to 0 over its life (alpha()); it is main.startSize across.
// The directions come from the effect's own random sequence, so playing one changes nothing else that
// draws random numbers and the same run gives the same particles. Nothing is drawn here.
//
// Play/Stop/Pause/Clear act on the child effects too when withChildren is set (the default).
// Stop keeps the living particles (they die out) unless told to clear them. Emit(n) adds particles at
// once, playing or not. With playOnAwake the effect plays whenever its object becomes active;
// deactivating it stops and clears it.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"

namespace engine {

struct ParticleSystemMainModule {
    float duration = 5;
    bool loop = true;
    float startLifetime = 5;
    int maxParticles = 1000;
    float simulationSpeed = 1;
    bool useUnscaledTime = false;
    float startSpeed = 5;  // m/s
    float startSize = 1;   // m across
    Color startColor = Color::white();
    float gravityModifier = 0;
};

struct ParticleSystemEmissionModule {
    bool enabled = true;
    float rateOverTime = 10;
    int burstCount = 0;  // born at the start of every cycle
};

// Where particles start and which way they fly: a cone about the effect's up.
struct ParticleSystemShapeModule {
    float angle = 25;   // degrees from the up axis
    float radius = 1;   // m: the start point's spread about the effect
};

struct Particle {
    Vec3 position;
    Vec3 velocity;
    float remaining = 0;  // seconds of life left
    float lifetime = 0;   // seconds it was born with
    // 1 when born, falling to 0 as it dies.
    float alpha() const { return lifetime > 0 ? remaining / lifetime : 0.f; }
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
    ParticleSystemShapeModule shape;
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
    const std::vector<Particle>& particles() const { return particles_; }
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
    float nextRandom();  // 0 to 1, from the effect's own sequence
    void addRecord(ParticleRecordKind kind, int count);
    template <class F>
    void forEach(bool withChildren, F&& f);

    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    bool burstDone_ = false;
    float time_ = 0;
    float emitCarry_ = 0;
    std::vector<Particle> particles_;
    uint32_t randomState_ = 0x9E3779B9u;
    std::deque<ParticleRecordEntry> record_;
};

}  // namespace engine

#pragma once
// The phone's vibration motor. The game plays short impulses; the player's vibration setting switches
// them all off (`setEnabled`). Every impulse felt is recorded; impulses asked for while switched off
// are only counted. The desktop build can show them through `impulsePlayed`.
#include <cstddef>
#include <vector>

#include "platform/runtime/Event.h"

namespace engine {

enum class HapticImpulse { Light, Medium, Success, Failure };
const char* HapticImpulseName(HapticImpulse impulse);

struct HapticRecord {
    int frame = 0;
    HapticImpulse impulse = HapticImpulse::Light;
};

class Haptics {
public:
    static Haptics& Instance();
    // Back to a fresh state: switched on, nothing recorded, no listeners (tests).
    void Reset();

    void Light() { Play(HapticImpulse::Light); }
    void Medium() { Play(HapticImpulse::Medium); }
    void Success() { Play(HapticImpulse::Success); }
    void Failure() { Play(HapticImpulse::Failure); }
    void Play(HapticImpulse impulse);

    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }

    const std::vector<HapticRecord>& played() const { return played_; }
    int Count(HapticImpulse impulse) const;
    int suppressedCount() const { return suppressed_; }
    void ClearRecord() { played_.clear(); suppressed_ = 0; }
    size_t recordCapacity = 4096;  // the oldest half is dropped when full

    Event<HapticImpulse> impulsePlayed;

private:
    bool enabled_ = true;
    int suppressed_ = 0;
    std::vector<HapticRecord> played_;
};

}  // namespace engine

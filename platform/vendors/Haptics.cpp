/*
 * Turns a request for an impulse into a record stamped with the pump's frame and a call to the
 * listeners, or, while switched off, into a higher suppressed count and nothing else.
 */
#include "platform/vendors/Haptics.h"

#include <algorithm>

#include "platform/vendors/VendorPump.h"

namespace engine {

const char* HapticImpulseName(HapticImpulse impulse) {
    switch (impulse) {
        case HapticImpulse::Light: return "Light";
        case HapticImpulse::Medium: return "Medium";
        case HapticImpulse::Success: return "Success";
        case HapticImpulse::Failure: return "Failure";
    }
    return "?";
}

Haptics& Haptics::Instance() {
    static Haptics h;
    return h;
}

void Haptics::Reset() {
    enabled_ = true;
    suppressed_ = 0;
    played_.clear();
    impulsePlayed.Clear();
}

void Haptics::Play(HapticImpulse impulse) {
    if (!enabled_) {
        ++suppressed_;
        return;
    }
    // At the default capacity of 4096, the next impulse drops the oldest 2048 and leaves 2049, so
    // Count covers what is still kept. A capacity of 0 removes the limit.
    if (recordCapacity > 0 && played_.size() >= recordCapacity)
        played_.erase(played_.begin(), played_.begin() + static_cast<std::ptrdiff_t>(played_.size() / 2));
    played_.push_back({VendorPump::Frame(), impulse});
    impulsePlayed.Invoke(impulse);
}

int Haptics::Count(HapticImpulse impulse) const {
    return static_cast<int>(std::count_if(played_.begin(), played_.end(), [impulse](const HapticRecord& r) { return r.impulse == impulse; }));
}

}  // namespace engine

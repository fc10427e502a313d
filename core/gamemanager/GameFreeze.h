#pragma once
// The game manager's freezes, one per reason. Each keeps game time still and, unless it leaves the
// sounds alone, the mix muted. A second request of the same reason is ignored, but reasons overlap:
// the app losing focus while an ad plays ends only when both have ended. Destroyed mid-freeze it gives
// its holds on game time back; its owner ends it first (EndAll) so the mix is unmuted too.
#include <array>
#include <cstddef>

#include "platform/runtime/FreezeHold.h"

enum class FreezeReason { Pause, Focus, Ad, UpgradeWindow };

class GameFreeze {
public:
    GameFreeze() = default;
    GameFreeze(const GameFreeze&) = delete;
    GameFreeze& operator=(const GameFreeze&) = delete;

    // False when the reason was already in that state.
    bool Set(FreezeReason reason, bool on, bool ignoreSounds);
    bool Frozen() const;
    void EndAll();
    bool Holds(FreezeReason reason) const { return slot(reason).time.held(); }

private:
    struct Slot {
        engine::FreezeHold time;
        bool mutes = false;  // this reason muted the mix when it began
    };
    static constexpr std::size_t kReasons = 4;
    Slot& slot(FreezeReason r) { return _slots[static_cast<std::size_t>(r)]; }
    const Slot& slot(FreezeReason r) const { return _slots[static_cast<std::size_t>(r)]; }
    void Mute();
    void Unmute();

    std::array<Slot, kReasons> _slots{{{engine::FreezeHold("pause")},
                                       {engine::FreezeHold("focus")},
                                       {engine::FreezeHold("ad")},
                                       {engine::FreezeHold("upgrade window")}}};
    int _muting = 0;
    // The player's switches as the first muting reason found them: a kind switched off stays muted.
    bool _tempSound = true;
    bool _tempMusic = true;
};

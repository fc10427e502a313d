#include "core/gamemanager/GameFreeze.h"

#include "core/audio/PelkSounds.h"

void GameFreeze::EndAll() {
    for (std::size_t i = 0; i < kReasons; ++i) Set(static_cast<FreezeReason>(i), false, false);
}

bool GameFreeze::Set(FreezeReason reason, bool on, bool ignoreSounds) {
    Slot& s = slot(reason);
    if (s.time.held() == on) return false;
    if (on) {
        s.time.Hold();
        s.mutes = !ignoreSounds;
        if (s.mutes && _muting++ == 0) Mute();
    } else {
        s.time.Release();
        if (s.mutes && --_muting == 0) Unmute();
        s.mutes = false;
    }
    return true;
}

bool GameFreeze::Frozen() const {
    for (const Slot& s : _slots)
        if (s.time.held()) return true;
    return false;
}

void GameFreeze::Mute() {
    _tempSound = PelkSounds::fxState();
    _tempMusic = PelkSounds::musicState();
    PelkSounds::mute(false, true);
    PelkSounds::mute(true, true);
}

void GameFreeze::Unmute() {
    if (_tempSound) PelkSounds::mute(false, false);
    if (_tempMusic) PelkSounds::mute(true, false);
}

/*
 * Tracks which parties hold the game still and mutes the mix while at least one of them wants
 * silence. Set adds or erases a party's entry, and the count of muting entries calls Mute on its
 * step from 0 to 1 and Unmute on its step back to 0. EndAll sends each remaining party through
 * that same release.
 */
#include "core/gamemanager/GameFreeze.h"

#include <algorithm>

#include "core/audio/PelkSounds.h"

bool GameFreeze::Holds(const void* key) const {
    return std::any_of(_holds.begin(), _holds.end(), [key](const Entry& e) { return e.key == key; });
}

bool GameFreeze::Set(const void* key, const std::string& reason, bool on, bool ignoreSounds) {
    auto it = std::find_if(_holds.begin(), _holds.end(), [key](const Entry& e) { return e.key == key; });
    if ((it != _holds.end()) == on) return false;
    if (on) {
        Entry& e = _holds.emplace_back(Entry{key, std::make_unique<engine::FreezeHold>(reason), !ignoreSounds});
        e.time->Hold();
        if (e.mutes && _muting++ == 0) Mute();
    } else {
        // Read before the erase, which destroys the entry.
        const bool mutes = it->mutes;
        _holds.erase(it);  // the hold ends with its entry
        if (mutes && --_muting == 0) Unmute();
    }
    return true;
}

void GameFreeze::EndAll() {
    while (!_holds.empty()) Set(_holds.back().key, "", false, false);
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

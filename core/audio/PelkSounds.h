#pragma once
// The player's two sound switches, music and effects, kept in the preferences, and calls that reach
// every wrapper of one kind at once.
class PelkSounds {
public:
    static constexpr const char* MusicStateKey = "musicState";
    static constexpr const char* FxStateKey = "fxState";

    // On when the stored value is 1; a missing key is written as 1 first.
    static bool musicState();
    static bool fxState();
    // Mutes (off) or unmutes (on) every wrapper of that kind, then stores 1 or 0.
    static void setMusicState(bool on);
    static void setFxState(bool on);

    // Sets mute on every active wrapper of that kind.
    static void mute(bool isMusic, bool value);
    // On every active wrapper of both kinds.
    static void pause();
    static void unPause();
    // On every active wrapper of that kind.
    static void stop(bool isMusic);

private:
    static bool readState(const char* key);
    static void writeState(const char* key, bool isMusic, bool on);
};

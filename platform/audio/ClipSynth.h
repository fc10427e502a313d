#pragma once
// Procedural sounds: the game ships no sound files, so every clip is synthesized at 44100 Hz.
// All generators are deterministic (same arguments, same samples).
#include <cstdint>
#include <vector>

namespace engine {

class ClipSynth {
public:
    static constexpr int kRate = 44100;

    // A short sine beep with a click-free envelope.
    static std::vector<float> Blip(float frequency = 880, float seconds = 0.08f, float gain = 0.5f);
    // A bright tick: a few milliseconds of noise over a high partial.
    static std::vector<float> Click(float seconds = 0.035f, float gain = 0.6f);
    // Bell-like notes one after the other (an arpeggio when several are given).
    static std::vector<float> Chime(const std::vector<float>& frequencies, float noteGap = 0.09f,
                                    float ring = 0.6f, float gain = 0.45f);
    // The till: a noise "ka" and a two-bell "ching".
    static std::vector<float> CashDing(float gain = 0.5f);
    // Several coins landing.
    static std::vector<float> CoinJingle(int coins = 5, float gain = 0.4f, uint32_t seed = 7);
    // Swept noise, rising then falling.
    static std::vector<float> Whoosh(float seconds = 0.35f, float gain = 0.5f, uint32_t seed = 11);
    // A knock whose pitch drops.
    static std::vector<float> Thud(float frequency = 140, float seconds = 0.18f, float gain = 0.7f);
    // A harsh low buzz (a wrong move).
    static std::vector<float> Buzz(float frequency = 110, float seconds = 0.35f, float gain = 0.35f);
    // Clicks slowing down over the given time (a spinning wheel).
    static std::vector<float> Ratchet(float seconds = 2.5f, int clicks = 40, float gain = 0.5f);
    // Low rolling noise that loops without a seam.
    static std::vector<float> Rumble(float seconds = 1.0f, float gain = 0.3f, uint32_t seed = 5);
    // A looping background bed: pad chords, bass and a soft hat over `bars` bars of 4 beats.
    // The length is exactly the bars, and every note ends inside it, so the loop point is clean.
    static std::vector<float> MusicBed(uint32_t seed, float bpm = 108, int bars = 4, float rootHz = 220, float gain = 0.3f);
};

}  // namespace engine

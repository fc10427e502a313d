/*
 * Computes mono samples for each sound from sines, noise and envelopes. The generators size a
 * buffer from a duration, fill or add into it sample by sample, and return it by value. They share
 * small helpers: frames for lengths, Noise and Osc as signal sources, env for loudness over time
 * and addBell for ringing notes. Nothing is kept between calls, and each noise source starts from
 * a fixed or given seed, so results repeat.
 */
#include "platform/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kTau = 6.28318530718f;

// Fractions of a sample are cut off, and negative times become 0, because converting a negative
// float to size_t is undefined.
size_t frames(float seconds) { return static_cast<size_t>(std::max(0.f, seconds) * ClipSynth::kRate); }

struct Noise {
    uint32_t s;
    // Zero would stay zero through every shift and xor, so it is replaced by 1; seeds 0 and 1
    // therefore sound the same.
    explicit Noise(uint32_t seed) : s(seed ? seed : 1) {}
    float next() {  // xorshift32, in [-1, 1]
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // The 32-bit state divided by 2^31 lies between 0 and 2, and subtracting 1 centres it on
        // zero.
        return static_cast<float>(s) / 2147483648.f - 1.f;
    }
};

// A sine by rotation: two multiply-adds a sample instead of a sin() call (the music beds are long).
struct Osc {
    // The pair (c, s) is a point on the unit circle, turned by the fixed angle (dc, ds) for each
    // sample. It starts at angle 0, so the first output is 0 and a note begins without a jump.
    float c = 1, s = 0, dc, ds;
    explicit Osc(float hz) : dc(std::cos(kTau * hz / ClipSynth::kRate)), ds(std::sin(kTau * hz / ClipSynth::kRate)) {}
    float next() {
        float out = s;
        // Both new coordinates need the old c, so it is held in nc until s has been updated.
        float nc = c * dc - s * ds;
        s = s * dc + c * ds;
        c = nc;
        return out;
    }
};

// Attack then exponential decay, shaped to reach silence at `length` samples.
float env(size_t i, size_t length, float attackSec, float decayPerSec) {
    float t = static_cast<float>(i) / ClipSynth::kRate;
    float a = attackSec > 0 ? std::min(1.f, t / attackSec) : 1.f;
    // The factor 20 confines the final fade to the last 5 percent. With length 1000, sample 950 is
    // still at full level, 975 is at half, and the fade would reach 0 at 1000.
    float tail = length > 0 ? 1.f - static_cast<float>(i) / static_cast<float>(length) : 0.f;
    return a * std::exp(-decayPerSec * t) * std::min(1.f, tail * 20.f);
}

// Adds a bell note (a fundamental with two inharmonic partials) at `start`.
void addBell(std::vector<float>& out, size_t start, float hz, float ring, float gain) {
    size_t n = frames(ring);
    // The buffer only ever grows, and notes are added rather than written, so bells may overlap
    // and come in any order.
    if (out.size() < start + n) out.resize(start + n, 0.f);
    // Tying the decay to the ring time brings a note down to e^-5, under 1 percent, by its end,
    // for rings of 0.05 s or more.
    float decay = 5.f / std::max(0.05f, ring);
    for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / ClipSynth::kRate;
        float s = std::sin(kTau * hz * t) + 0.4f * std::sin(kTau * hz * 2.76f * t) + 0.2f * std::sin(kTau * hz * 5.4f * t);
        // Dividing by 1.6, the sum of the partials' weights 1, 0.4 and 0.2, keeps one bell within
        // the gain.
        out[start + i] += gain * env(i, n, 0.002f, decay) * s / 1.6f;
    }
}

// Overlapping layers can add up to more than full scale, so the generators that mix several
// signals finish with this.
void clampAll(std::vector<float>& v) {
    for (float& s : v) s = std::clamp(s, -1.f, 1.f);
}
}  // namespace

std::vector<float> ClipSynth::Blip(float frequency, float seconds, float gain) {
    size_t n = frames(seconds);
    std::vector<float> out(n);
    for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        // A single sine under an envelope of at most 1 cannot exceed the gain, so no clamp is
        // needed for gains up to 1.
        out[i] = gain * env(i, n, 0.004f, 12.f) * std::sin(kTau * frequency * t);
    }
    return out;
}

std::vector<float> ClipSynth::Click(float seconds, float gain) {
    size_t n = frames(seconds);
    std::vector<float> out(n);
    Noise noise(3);
    for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        float e = env(i, n, 0.0005f, 120.f);
        out[i] = gain * e * (0.6f * noise.next() + 0.8f * std::sin(kTau * 2400.f * t));
    }
    clampAll(out);
    return out;
}

std::vector<float> ClipSynth::Chime(const std::vector<float>& frequencies, float noteGap, float ring, float gain) {
    std::vector<float> out;
    for (size_t k = 0; k < frequencies.size(); ++k) addBell(out, frames(noteGap * static_cast<float>(k)), frequencies[k], ring, gain);
    clampAll(out);
    return out;
}

std::vector<float> ClipSynth::CashDing(float gain) {
    std::vector<float> out(frames(0.05f), 0.f);
    Noise noise(17);
    for (size_t i = 0; i < out.size(); ++i) out[i] = gain * 0.5f * env(i, out.size(), 0.0005f, 60.f) * noise.next();
    // The first bell enters before the 0.05 s noise burst ends, so the two blend. It rings until
    // about 0.74 s, which sets the clip's length.
    addBell(out, frames(0.04f), 2093.f, 0.7f, gain);  // C7
    addBell(out, frames(0.07f), 2637.f, 0.6f, gain * 0.8f);  // E7
    clampAll(out);
    return out;
}

std::vector<float> ClipSynth::CoinJingle(int coins, float gain, uint32_t seed) {
    std::vector<float> out;
    Noise noise(seed);
    for (int k = 0; k < coins; ++k) {
        // The random part adds 0 to 0.04 s to a step of 0.06 s, so coins sound uneven but never
        // change order.
        float when = 0.06f * static_cast<float>(k) + 0.02f * (noise.next() + 1.f);
        float hz = 2600.f + 500.f * noise.next();
        addBell(out, frames(when), hz, 0.25f, gain * (1.f - 0.1f * static_cast<float>(k) / std::max(1, coins)));
    }
    clampAll(out);
    return out;
}

std::vector<float> ClipSynth::Whoosh(float seconds, float gain, uint32_t seed) {
    size_t n = frames(seconds);
    std::vector<float> out(n);
    Noise noise(seed);
    float low = 0;
    for (size_t i = 0; i < n; ++i) {
        float x = static_cast<float>(i) / static_cast<float>(std::max<size_t>(1, n));
        float shape = std::sin(3.14159265f * x);           // swells and fades
        float cutoff = 0.02f + 0.25f * shape;               // the filter opens in the middle
        // A one-pole low-pass: the output moves a fraction of the way to each new noise value.
        // That fraction runs from 0.02 at the ends to 0.27 in the middle, so the sound brightens
        // as it swells.
        low += cutoff * (noise.next() - low);
        out[i] = gain * shape * shape * low * 3.f;
    }
    clampAll(out);
    return out;
}

std::vector<float> ClipSynth::Thud(float frequency, float seconds, float gain) {
    size_t n = frames(seconds);
    std::vector<float> out(n);
    float phase = 0;
    for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        // The pitch starts at 2.5 times the given frequency and falls quickly towards it: 120 Hz
        // starts at 300 Hz and is near 186 Hz after 25 ms.
        float hz = frequency * (1.f + 1.5f * std::exp(-t * 40.f));
        // Phase is summed step by step because the frequency changes; multiplying the current
        // frequency by the time would bend the pitch wrongly.
        phase += kTau * hz / kRate;
        out[i] = gain * env(i, n, 0.001f, 18.f) * std::sin(phase);
    }
    return out;
}

std::vector<float> ClipSynth::Buzz(float frequency, float seconds, float gain) {
    size_t n = frames(seconds);
    std::vector<float> out(n);
    for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        float s = 0;
        // Odd harmonics weighted by 1/h are the first four terms of a square wave, which gives the
        // harsh tone.
        for (int h = 1; h <= 7; h += 2) s += std::sin(kTau * frequency * static_cast<float>(h) * t) / static_cast<float>(h);
        out[i] = gain * env(i, n, 0.005f, 2.f) * s;
    }
    clampAll(out);
    return out;
}

std::vector<float> ClipSynth::Ratchet(float seconds, int clicks, float gain) {
    std::vector<float> out(frames(seconds), 0.f);
    // Rendered once and mixed in at each position; ticks that reach the end are cut off, so the
    // clip keeps its requested length.
    std::vector<float> tick = Click(0.02f, gain);
    // Click k at seconds * sqrt(k / clicks): dense at first, slowing down like a wheel losing speed.
    for (int k = 0; k < clicks; ++k) {
        size_t at = frames(seconds * std::sqrt(static_cast<float>(k) / static_cast<float>(std::max(1, clicks))));
        for (size_t i = 0; i < tick.size() && at + i < out.size(); ++i) out[at + i] += tick[i];
    }
    clampAll(out);
    return out;
}

std::vector<float> ClipSynth::Rumble(float seconds, float gain, uint32_t seed) {
    size_t n = frames(seconds);
    std::vector<float> out(n);
    Noise noise(seed);
    float low = 0;
    for (size_t i = 0; i < n; ++i) {
        low += 0.03f * (noise.next() - low);
        out[i] = low * 4.f;
    }
    // Cross-fade the last 50 ms into the start so the loop has no seam.
    size_t fade = std::min(n / 2, frames(0.05f));
    for (size_t i = 0; i < fade; ++i) {
        float w = static_cast<float>(i) / static_cast<float>(fade);
        // At i = 0 the weight is 0, so the first sample becomes the one that followed the new last
        // sample, and the loop runs on unbroken. One second loses 2205 of its 44100 samples and
        // returns 41895.
        out[i] = out[i] * w + out[n - fade + i] * (1.f - w);
    }
    out.resize(n - fade);
    for (float& s : out) s = std::clamp(s * gain, -1.f, 1.f);
    return out;
}

std::vector<float> ClipSynth::MusicBed(uint32_t seed, float bpm, int bars, float rootHz, float gain) {
    bars = std::max(1, bars);
    // At 100 bpm a beat is 0.6 s, so four bars of four beats last 9.6 s. Tempos under 30 count as
    // 30, which also rules out division by zero.
    float beat = 60.f / std::max(30.f, bpm);
    size_t n = frames(beat * 4.f * static_cast<float>(bars));
    std::vector<float> out(n, 0.f);
    // The unsigned product wraps, which sets neighbouring seeds far apart. Only the hats draw on
    // this noise; the harmony follows from seed % 4.
    Noise pick(seed * 2654435761u + 1);
    // Semitone offsets of four chord roots, chosen by the seed from a few pleasant progressions.
    static const int progressions[4][4] = {{0, 7, 9, 5}, {0, 5, 7, 5}, {0, 9, 5, 7}, {0, 3, 8, 10}};
    const int* prog = progressions[seed % 4];
    bool minor = seed % 4 == 3;
    auto hz = [&](int semis) { return rootHz * std::pow(2.f, static_cast<float>(semis) / 12.f); };
    size_t barLen = frames(beat * 4.f);
    for (int b = 0; b < bars; ++b) {
        int root = prog[b % 4];
        // For seed 0 the third bar has root 9 and a third of 3, so its chord is 9, 12 and 16
        // semitones up: about 370, 440 and 554 Hz over a 220 Hz root.
        int third = minor ? 3 : ((root == 9 || root == 2 || root == 4) ? 3 : 4);
        float chord[3] = {hz(root), hz(root + third), hz(root + 7)};
        size_t start = static_cast<size_t>(b) * barLen;
        std::vector<Osc> pad;
        for (float f : chord) {
            // Stored in pairs, the tone and then its octave; the mixing loop below steps by two
            // and relies on that order.
            pad.emplace_back(f);
            pad.emplace_back(f * 2.f);
        }
        for (size_t i = 0; i < barLen && start + i < n; ++i) {
            float x = static_cast<float>(i) / static_cast<float>(barLen);
            // Ramps over the first and last eighth of the bar bring the pad down to silence, so
            // chord changes and the loop point do not click.
            float padEnv = std::min(1.f, x * 8.f) * std::min(1.f, (1.f - x) * 8.f);
            float s = 0;
            for (size_t k = 0; k < pad.size(); k += 2) s += pad[k].next() + 0.3f * pad[k + 1].next();
            out[start + i] += gain * 0.18f * padEnv * s;
        }
        // Bass on every beat, a hat on every off-beat.
        for (int q = 0; q < 4; ++q) {
            size_t at = start + frames(beat * static_cast<float>(q));
            // At 0.9 of a beat, each bass note ends before the next begins.
            size_t len = frames(beat * 0.9f);
            Osc bass(hz(root - 12));
            for (size_t i = 0; i < len && at + i < n; ++i) out[at + i] += gain * 0.5f * env(i, len, 0.005f, 4.f) * bass.next();
            size_t hatAt = at + frames(beat * 0.5f);
            size_t hatLen = frames(0.04f);
            for (size_t i = 0; i < hatLen && hatAt + i < n; ++i)
                out[hatAt + i] += gain * 0.25f * env(i, hatLen, 0.0005f, 90.f) * pick.next();
        }
    }
    clampAll(out);
    return out;
}

}  // namespace engine

/*
 * Stores sound samples with their rate, reads them back at a time in seconds, and measures their
 * peak and RMS level.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int frequency)
    : name_(std::move(name)), frequency_(frequency > 0 ? frequency : kSampleRate), data_(std::move(samples)) {}

float AudioClip::SampleAt(double seconds, bool loop) const {
    if (data_.empty()) return 0;
    double pos = seconds * frequency_;
    double n = static_cast<double>(data_.size());
    if (loop) {
        pos = std::fmod(pos, n);
        if (pos < 0) pos += n;
    } else if (pos < 0 || pos >= n) {
        return 0;
    }
    size_t i = static_cast<size_t>(pos);
    float frac = static_cast<float>(pos - static_cast<double>(i));
    size_t j = i + 1;
    // At 4 samples per second, 0.375 s is position 1.5, halfway between samples 1 and 2. After the
    // last sample comes the first one when looping, otherwise silence.
    float b = j < data_.size() ? data_[j] : (loop ? data_[0] : 0.f);
    return data_[i] + (b - data_[i]) * frac;
}

float AudioClip::Peak() const {
    float p = 0;
    for (float s : data_) p = std::max(p, std::fabs(s));
    return p;
}

float AudioClip::Rms() const {
    if (data_.empty()) return 0;
    // Summed in double, so long clips lose little precision.
    double sum = 0;
    for (float s : data_) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(data_.size())));
}

}  // namespace engine

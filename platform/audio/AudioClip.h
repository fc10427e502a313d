#pragma once
// A sound: mono float PCM, 44100 Hz unless told otherwise. Clips are shared and never change once
// made, so the audio thread can read them while the game runs.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    AudioClip(std::string name, std::vector<float> samples, int frequency = kSampleRate);

    const std::string& name() const { return name_; }
    int frequency() const { return frequency_; }
    int channels() const { return 1; }
    int samples() const { return static_cast<int>(data_.size()); }
    float length() const { return frequency_ > 0 ? static_cast<float>(data_.size()) / static_cast<float>(frequency_) : 0.f; }
    const std::vector<float>& data() const { return data_; }
    // The sample at a time in seconds, linearly interpolated; `loop` wraps, otherwise 0 past the end.
    float SampleAt(double seconds, bool loop) const;
    float Peak() const;
    float Rms() const;

private:
    std::string name_;
    int frequency_;
    std::vector<float> data_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine

/*
 * Resamples each playing clip to the output rate by linear interpolation and adds it equally to
 * every output channel. Control calls only append a Command to queue_; Mix swaps the queue out
 * under the lock, applies the commands in order to voices_ and then renders. After construction
 * only Mix and apply touch voices_ and taken_, so these need no lock as long as one thread at a
 * time calls Mix.
 */
#include "platform/audio/VoiceMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

VoiceMixer::VoiceMixer(int outputRate, int outputChannels)
    : rate_(outputRate > 0 ? outputRate : AudioClip::kSampleRate), channels_(std::max(1, outputChannels)) {
    voices_.reserve(64);
}

void VoiceMixer::push(Command c) {
    std::lock_guard lock(queueMutex_);
    queue_.push_back(std::move(c));
}

VoiceId VoiceMixer::Start(AudioClipPtr clip, const VoiceParams& params, double startTime) {
    // The id is handed out before the voice exists. A Start with a null or empty clip still
    // returns one, and later commands for it find no voice and do nothing.
    VoiceId id = next_.fetch_add(1);
    push({Command::Kind::Start, id, std::move(clip), params, startTime});
    return id;
}
void VoiceMixer::Update(VoiceId voice, const VoiceParams& params) { push({Command::Kind::Update, voice, nullptr, params, 0}); }
void VoiceMixer::Seek(VoiceId voice, double time) { push({Command::Kind::Seek, voice, nullptr, {}, time}); }
void VoiceMixer::Stop(VoiceId voice) { push({Command::Kind::Stop, voice, nullptr, {}, 0}); }
void VoiceMixer::StopAll() { push({Command::Kind::StopAll, 0, nullptr, {}, 0}); }

void VoiceMixer::apply(Command& c) {
    auto find = [&](VoiceId id) {
        return std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    };
    switch (c.kind) {
        case Command::Kind::Start:
            if (c.clip && c.clip->samples() > 0) {
                // Seconds become clip samples: 0.5 s at 44100 Hz is position 22050. This is read
                // from the clip before the next line moves it away.
                double position = std::max(0.0, c.time) * c.clip->frequency();
                voices_.push_back({c.id, std::move(c.clip), c.params, position});
            }
            break;
        case Command::Kind::Update:
            if (auto it = find(c.id); it != voices_.end()) it->params = c.params;
            break;
        case Command::Kind::Seek:
            if (auto it = find(c.id); it != voices_.end()) it->position = std::max(0.0, c.time) * it->clip->frequency();
            break;
        case Command::Kind::Stop:
            if (auto it = find(c.id); it != voices_.end()) voices_.erase(it);
            break;
        case Command::Kind::StopAll: voices_.clear(); break;
    }
}

void VoiceMixer::Mix(float* out, int frames) {
    if (queueMutex_.try_lock()) {
        // taken_ is empty between calls, so the game thread gets back an empty vector.
        taken_.swap(queue_);
        queueMutex_.unlock();
        for (auto& c : taken_) apply(c);
        taken_.clear();
    }
    const size_t total = static_cast<size_t>(std::max(0, frames)) * static_cast<size_t>(channels_);
    std::fill(out, out + total, 0.f);
    for (Voice& v : voices_) {
        if (v.params.paused) continue;
        const std::vector<float>& data = v.clip->data();
        const double n = static_cast<double>(data.size());
        // Clip samples per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz output advances
        // 0.5. A negative pitch counts as 0 and holds the position.
        const double step = std::max(0.f, v.params.pitch) * v.clip->frequency() / static_cast<double>(rate_);
        // A muted voice still advances silently, while a paused one was skipped above and keeps
        // its place.
        const float gain = v.params.mute ? 0.f : std::clamp(v.params.volume, 0.f, 1.f);
        for (int f = 0; f < frames; ++f) {
            if (v.position >= n) {
                if (!v.params.loop) break;
                // Keeps the overshoot so that loops stay in time: with 100 samples, position 100.5
                // becomes 0.5.
                v.position = std::fmod(v.position, n);
            }
            size_t i = static_cast<size_t>(v.position);
            float frac = static_cast<float>(v.position - static_cast<double>(i));
            // Past the last sample a loop blends into its first sample, and a one-shot fades
            // toward silence.
            float b = i + 1 < data.size() ? data[i + 1] : (v.params.loop ? data[0] : 0.f);
            float s = gain * (data[i] + (b - data[i]) * frac);
            float* frame = out + static_cast<size_t>(f) * static_cast<size_t>(channels_);
            for (int ch = 0; ch < channels_; ++ch) frame[ch] += s;
            v.position += step;
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.params.loop && v.position >= static_cast<double>(v.clip->data().size()); });
    float peak = 0;
    for (size_t i = 0; i < total; ++i) {
        out[i] = std::clamp(out[i], -1.f, 1.f);
        peak = std::max(peak, std::fabs(out[i]));
    }
    active_.store(static_cast<int>(voices_.size()), std::memory_order_relaxed);
    mixed_.fetch_add(static_cast<uint64_t>(std::max(0, frames)), std::memory_order_relaxed);
    peak_.store(peak, std::memory_order_relaxed);
}

}  // namespace engine

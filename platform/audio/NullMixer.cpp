/*
 * Stands in for a sound device by keeping a table of started voices and a bounded log of the calls
 * made on them. Start enters a voice, Update rewrites its parameters, and Stop and StopAll take
 * voices out. Calls on an unknown voice return before they reach the log.
 */
#include "platform/audio/NullMixer.h"

#include <algorithm>

namespace engine {

void NullMixer::record(Op op, VoiceId voice, const VoiceParams& params, double time) {
    // A capacity of zero turns logging off. Without this return the loop below would pop from an
    // empty deque, since 0 >= 0 holds.
    if (callCapacity == 0) return;
    while (calls_.size() >= callCapacity) calls_.pop_front();
    std::string clip;
    if (auto v = FindVoice(voice); v && v->clip) clip = v->clip->name();
    calls_.push_back({op, voice, std::move(clip), params, time});
}

VoiceId NullMixer::Start(AudioClipPtr clip, const VoiceParams& params, double startTime) {
    VoiceId id = next_++;
    voices_[id] = {std::move(clip), params, startTime};
    record(Op::Start, id, params, startTime);
    return id;
}

void NullMixer::Update(VoiceId voice, const VoiceParams& params) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.params = params;
    record(Op::Update, voice, params, 0);
}

void NullMixer::Seek(VoiceId voice, double time) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    record(Op::Seek, voice, it->second.params, time);
}

void NullMixer::Stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // Logged before the erase, because record looks the clip name up in voices_.
    record(Op::Stop, voice, it->second.params, 0);
    voices_.erase(it);
}

void NullMixer::StopAll() {
    record(Op::StopAll, 0, {}, 0);
    voices_.clear();
}

int NullMixer::Count(Op op) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [op](const Call& c) { return c.op == op; }));
}

const NullMixer::Voice* NullMixer::FindVoice(VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

}  // namespace engine

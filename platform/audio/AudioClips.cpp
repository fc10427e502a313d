/*
 * Turns a sound name into a shared clip, synthesizing it when needed. A fixed table pairs names
 * with generator calls, and a registry guarded by one mutex keeps the results. Lookups try
 * registered clips, then finished built-ins, then beds still being made on other threads, then the
 * table; Get alone adds a blip for a name that none of them knows. The lock stays held during
 * synthesis, so two callers never make the same clip, but others wait meanwhile.
 */
#include "platform/audio/AudioClips.h"

#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <system_error>

#include "platform/audio/ClipSynth.h"
#include "platform/runtime/Log.h"

namespace engine {

namespace {
using Maker = std::function<std::vector<float>()>;

struct BuiltIn {
    const char* name;
    bool music;
    // Runs only when the clip is needed, so building the table costs no synthesis.
    Maker make;
};

const std::vector<BuiltIn>& builtIns() {
    using S = ClipSynth;
    // As an example of the timing, TableUnlockSound starts bells at 0, 0.09 and 0.18 s, each
    // ringing 0.6 s, which makes a clip of about 0.78 s.
    static const std::vector<BuiltIn> table = {
        {"IdleShopCashSound", false, [] { return S::CashDing(0.5f); }},
        {"UIPurchaseSound", false, [] { return S::CashDing(0.6f); }},
        {"MoneySound", false, [] { return S::Chime({2637.f}, 0.f, 0.18f, 0.35f); }},
        {"moneyBagSound", false, [] { return S::CoinJingle(6, 0.4f, 7); }},
        {"StackingSound", false, [] { return S::Click(0.03f, 0.5f); }},
        {"FoodServeSound", false, [] { return S::Chime({784.f, 1047.f}, 0.07f, 0.35f, 0.4f); }},
        {"ShelfDropSound", false, [] { return S::Thud(180.f, 0.15f, 0.6f); }},
        {"UIOpenSound", false, [] { return S::Whoosh(0.3f, 0.45f, 11); }},
        {"WheelOfFortuneSpinSound", false, [] { return S::Ratchet(2.5f, 40, 0.5f); }},
        {"TableUnlockSound", false, [] { return S::Chime({523.f, 659.f, 784.f}, 0.09f, 0.6f, 0.4f); }},
        {"ShelfUnlockSound", false, [] { return S::Chime({587.f, 740.f, 880.f}, 0.09f, 0.6f, 0.4f); }},
        {"SectionUnlockSound", false, [] { return S::Chime({523.f, 659.f, 784.f, 1047.f}, 0.1f, 0.8f, 0.4f); }},
        {"Whack", false, [] { return S::Thud(120.f, 0.2f, 0.8f); }},
        {"Mistake", false, [] { return S::Buzz(110.f, 0.35f, 0.35f); }},
        {"SkeeBallHitSound", false, [] { return S::Thud(260.f, 0.08f, 0.5f); }},
        {"SkeeBallRollSound", false, [] { return S::Rumble(1.0f, 0.3f, 5); }},
        {"SkeeBallScoreSound", false, [] { return S::Chime({659.f, 988.f}, 0.08f, 0.5f, 0.4f); }},
        {"Blip", false, [] { return S::Blip(880.f, 0.08f, 0.5f); }},
        {"Click", false, [] { return S::Click(0.035f, 0.6f); }},
        {"Chime", false, [] { return S::Chime({1047.f}, 0.f, 0.6f, 0.45f); }},
        {"Ding", false, [] { return S::CashDing(0.5f); }},
        {"Whoosh", false, [] { return S::Whoosh(0.35f, 0.5f, 13); }},
        {"GameMusic0", true, [] { return S::MusicBed(0, 108.f, 4, 220.f, 0.3f); }},
        {"GameMusic1", true, [] { return S::MusicBed(1, 100.f, 4, 196.f, 0.3f); }},
        {"GameMusic2", true, [] { return S::MusicBed(2, 116.f, 4, 233.f, 0.3f); }},
        {"MinigameMusic", true, [] { return S::MusicBed(3, 128.f, 4, 262.f, 0.3f); }},
    };
    return table;
}

const BuiltIn* findBuiltIn(const std::string& name) {
    // The table is static and constant, so the returned pointer stays valid after the call.
    for (auto& b : builtIns())
        if (name == b.name) return &b;
    return nullptr;
}

struct Registry {
    std::mutex mutex;
    // Searched first, so a registered clip hides a built-in of the same name.
    std::map<std::string, AudioClipPtr> registered;
    std::map<std::string, AudioClipPtr> generated;  // built-ins, kept across Reset
    std::map<std::string, AudioClipPtr> fallbacks;  // blips for unknown names
    std::map<std::string, std::shared_future<AudioClipPtr>> making;  // built-ins under way on their own threads
};
Registry& reg() {
    static Registry r;
    return r;
}

// Caller holds the lock.
AudioClipPtr findLocked(Registry& r, const std::string& name) {
    if (auto it = r.registered.find(name); it != r.registered.end()) return it->second;
    if (auto it = r.generated.find(name); it != r.generated.end()) return it->second;
    if (auto it = r.making.find(name); it != r.making.end()) {
        // The worker never takes the registry lock, so waiting for it with the lock held cannot
        // deadlock.
        AudioClipPtr clip = it->second.get();  // waits for its thread, if it is not done yet
        r.generated[name] = clip;
        r.making.erase(it);
        return clip;
    }
    if (const BuiltIn* b = findBuiltIn(name)) {
        auto clip = std::make_shared<const AudioClip>(name, b->make());
        r.generated[name] = clip;
        return clip;
    }
    return nullptr;
}
}  // namespace

AudioClipPtr AudioClips::Get(const std::string& name) {
    auto& r = reg();
    bool warn = false;
    AudioClipPtr clip;
    {
        std::lock_guard lock(r.mutex);
        clip = findLocked(r, name);
        if (!clip) {
            // Indexing creates an empty entry the first time a name is seen; filling it at once is
            // what limits the warning to one until Reset.
            auto& fb = r.fallbacks[name];
            if (!fb) {
                fb = std::make_shared<const AudioClip>(name, ClipSynth::Blip(880.f, 0.08f, 0.5f));
                warn = true;
            }
            clip = fb;
        }
    }
    // Logged after the lock is released, so writing the message does not hold up other lookups.
    if (warn) Log::Warning("[AUDIO] Unknown sound clip '" + name + "', playing a blip");
    return clip;
}

AudioClipPtr AudioClips::Find(const std::string& name) {
    auto& r = reg();
    std::lock_guard lock(r.mutex);
    return findLocked(r, name);
}

bool AudioClips::Has(const std::string& name) {
    auto& r = reg();
    std::lock_guard lock(r.mutex);
    // The other maps hold only table names or blips, so these two checks are enough and nothing is
    // synthesized.
    return r.registered.count(name) || findBuiltIn(name);
}

void AudioClips::Register(AudioClipPtr clip) {
    if (!clip) return;
    auto& r = reg();
    std::lock_guard lock(r.mutex);
    r.fallbacks.erase(clip->name());
    // std::move is only a cast here; the pointer is emptied inside the assignment, after name()
    // has supplied the key.
    r.registered[clip->name()] = std::move(clip);
}

const std::vector<std::string>& AudioClips::BuiltInNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (auto& b : builtIns()) v.emplace_back(b.name);
        return v;
    }();
    return names;
}

bool AudioClips::IsMusic(const std::string& name) {
    // Only the table counts: a clip registered under a music name still reports true.
    const BuiltIn* b = findBuiltIn(name);
    return b && b->music;
}

void AudioClips::GenerateAll() {
    // Where a registered clip hides a built-in, Find returns the registered one and the built-in
    // is not synthesized here.
    for (auto& n : BuiltInNames()) Find(n);
}

void AudioClips::GenerateMusicInBackground() {
    auto& r = reg();
    std::lock_guard lock(r.mutex);
    for (const BuiltIn& b : builtIns()) {
        if (!b.music || r.generated.count(b.name) || r.making.count(b.name)) continue;
        // The thread owns copies: it may outlive the table when the process ends early.
        auto make = [name = std::string(b.name), maker = b.make] { return std::make_shared<const AudioClip>(name, maker()); };
        try {
            // The right side of an assignment is evaluated first, so if async throws, no empty
            // future is left in the map for a later get() to trip on.
            r.making[b.name] = std::async(std::launch::async, std::move(make)).share();
        } catch (const std::system_error&) {
            return;  // no threads to be had: the rest are made on first use, as without this call
        }
    }
}

void AudioClips::Reset() {
    auto& r = reg();
    std::lock_guard lock(r.mutex);
    // Beds under way are left alone too, and clips already handed out live on through their shared
    // pointers.
    r.registered.clear();
    r.fallbacks.clear();
}

}  // namespace engine

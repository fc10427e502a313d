/*
 * Delivers a simulated ad to each billboard texture after a delay. A texture's Start hands itself
 * to Schedule, which queues the delivery; OnPreUpdate pumps the queue against real time, and the
 * delivery records a playback and calls BeginPlayback on the texture. From then on the texture's
 * own Update animates the colour. Consent is recorded but does not affect delivery.
 */
#include "platform/vendors/BillboardAdSdk.h"

#include <cmath>

#include "platform/graphics/Shape.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"

namespace engine {

namespace {
const bool billboardAdSdkRegistered = RegisterComponent<BillboardAdTexture, Component>("BillboardAdTexture");

// "1.6x0.9": two numbers from 0.01 to 100 (the texture's shape; held in floats).
bool ParseAspect(const std::string& text, Vec2& out) {
    // Splits at the first 'x', so "1.6x0.9" gives 1.6 and 0.9. `out` is written only once both
    // numbers pass, so a failed parse leaves the previous aspect alone.
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    double w = 0, h = 0;
    if (!ParseVendorNumber(text.substr(0, x), w) || !ParseVendorNumber(text.substr(x + 1), h)) return false;
    auto inRange = [](double v) { return v >= 0.01 && v <= 100; };
    if (!inRange(w) || !inRange(h)) return false;
    out = {static_cast<float>(w), static_cast<float>(h)};
    return true;
}
}  // namespace

BillboardAdSdk::Settings& BillboardAdSdk::DefaultSettings() {
    static Settings s;
    return s;
}

std::string BillboardAdSdk::Configure(std::string_view options) {
    Settings s = DefaultSettings();
    for (const auto& o : ParseVendorOptions(options)) {
        if (o.key == "playback-after") {
            if (!ParseVendorSeconds(o.value, s.playbackAfter))
                return "billboard sdk: playback-after needs seconds from 0 to 86400";
            // Giving a delay turns ads back on, so "no-fill,playback-after=2" does deliver while
            // "playback-after=2,no-fill" does not.
            s.noFill = false;
        } else if (o.key == "aspect") {
            if (!ParseAspect(o.value, s.aspect)) return "billboard sdk: aspect is WIDTHxHEIGHT, each from 0.01 to 100, e.g. 1.6x0.9";
        } else if (o.key == "no-fill") {
            s.noFill = true;
        } else {
            return "billboard sdk: unknown option '" + o.key + "'";
        }
    }
    DefaultSettings() = s;
    if (World* w = World::Current())
        if (auto* sdk = w->findSystem<BillboardAdSdk>()) sdk->settings() = s;
    return {};
}

BillboardAdSdk& BillboardAdSdk::Get() { return World::Get().system<BillboardAdSdk>(); }

BillboardAdSdk::BillboardAdSdk(World& world) : WorldSystem(world), settings_(DefaultSettings()) {}

void BillboardAdSdk::OnPreUpdate() { queue_.Pump(world().time().realtimeSinceStartup); }

void BillboardAdSdk::SetConsent(bool consent) { consentCalls_.push_back(consent); }

// The latest call wins; empty means consent was never passed since the last clearRecord, which
// differs from a refusal.
std::optional<bool> BillboardAdSdk::consent() const {
    if (consentCalls_.empty()) return std::nullopt;
    return consentCalls_.back();
}

void BillboardAdSdk::clearRecord() {
    consentCalls_.clear();
    playbacks_.clear();
}

void BillboardAdSdk::Schedule(BillboardAdTexture& texture) {
    // Checked only here: turning noFill on later does not stop a delivery already queued, and a
    // texture skipped here is not scheduled again when it is turned off.
    if (settings_.noFill) return;
    // The texture may be gone by the time the ad arrives.
    Ref<BillboardAdTexture> target(&texture);
    queue_.PostAfterSeconds(settings_.playbackAfter, [this, target] {
        BillboardAdTexture* t = target.get();
        // A texture that is already playing is left alone, so it gets one playback record and one
        // event.
        if (!t || t->playing_) return;
        // Recorded before BeginPlayback, so listeners of playbackStarted already find this
        // playback in the list. The aspect is the one set at delivery, not at scheduling.
        playbacks_.push_back({world().time().frameCount, t->gameObject().name(), settings_.aspect});
        t->BeginPlayback(settings_.aspect);
    });
}

void BillboardAdTexture::Start() { BillboardAdSdk::Get().Schedule(*this); }

// The scale and playing_ are set before the event is raised, so listeners see the finished state.
void BillboardAdTexture::BeginPlayback(Vec2 aspect) {
    const Vec3 s = transform().localScale();
    transform().setLocalScale({aspect.x, aspect.y, s.z});
    playing_ = true;
    playbackStarted.Invoke();
}

// A playing ad drifts through warm colours, so the desktop shows it changing like a video.
void BillboardAdTexture::Update() {
    if (!playing_) return;
    Shape* shape = GetComponent<Shape>();
    if (!shape) return;
    // The phase grows by 0.25 per second and wraps at 1, giving a four-second cycle.
    tint_ = std::fmod(tint_ + Time::unscaledDeltaTime() * 0.25f, 1.f);
    // Maps the phase to a wave from 0 to 1. At phase 0.25 the wave is 1, so green is 0.8 and blue
    // 0.2; at 0.75 it is 0, so green is 0.35 and blue 0.7.
    const float wave = 0.5f + 0.5f * std::sin(tint_ * 6.2831853f);
    shape->color = Color{1.f, 0.35f + 0.45f * wave, 0.2f + 0.5f * (1 - wave), 1.f};
}

}  // namespace engine

#include "platform/vendors/VendorSupport.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {

// With 10 pumps done, frames = 3 gives due frame 13, the third pump from now; 0 or less is raised
// to 1.
void VendorCallQueue::PostAfterFrames(int frames, std::function<void()> fn) {
    calls_.push_back({frame_ + std::max(1, frames), 0.0, std::move(fn)});
}

// The delay counts from the last pump's time, not from the moment of the call.
void VendorCallQueue::PostAfterSeconds(double seconds, std::function<void()> fn) {
    calls_.push_back({frame_ + 1, now_ + std::max(0.0, seconds), std::move(fn)});
}

void VendorCallQueue::Pump(double realtimeNow) {
    ++frame_;
    now_ = realtimeNow;
    // Take the due calls out first: a call may post new ones or clear the queue.
    std::vector<Call> due;
    std::vector<Call> later;
    for (auto& c : calls_) {
        // The small tolerance keeps rounding in the time sum from delaying a call by a frame.
        if (c.dueFrame <= frame_ && c.dueTime <= now_ + 1e-9) due.push_back(std::move(c));
        else later.push_back(std::move(c));
    }
    // Must precede the calls below: assigned afterwards, it would overwrite whatever they post.
    // Clearing the queue from one of them does not stop the rest of this batch.
    calls_ = std::move(later);
    for (auto& c : due) c.fn();
}

namespace {
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}
}  // namespace

std::vector<VendorOption> ParseVendorOptions(std::string_view options) {
    std::vector<VendorOption> out;
    while (!options.empty()) {
        size_t comma = options.find(',');
        std::string_view item = trim(options.substr(0, comma));
        // Without a comma the item was the whole rest, so the loop ends here.
        options = comma == std::string_view::npos ? std::string_view() : options.substr(comma + 1);
        if (item.empty()) continue;
        VendorOption o;
        size_t eq = item.find('=');
        o.key = std::string(trim(item.substr(0, eq)));
        if (eq != std::string_view::npos) {
            o.value = std::string(trim(item.substr(eq + 1)));
            o.hasValue = true;
        }
        out.push_back(std::move(o));
    }
    return out;
}

bool ParseVendorNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    const char* b = text.data();
    const char* e = b + text.size();
    auto r = std::from_chars(b, e, out);
    // "nan" and "inf" parse, but no setting means them: a NaN passes every range test.
    return r.ec == std::errc() && r.ptr == e && std::isfinite(out);
}

bool ParseVendorSeconds(const std::string& text, double& out) {
    // Parsed into a local, so a rejected text leaves the caller's value alone; the plain number
    // and int readers may already have written theirs, as with "12x".
    double v = 0;
    if (!ParseVendorNumber(text, v) || v < 0 || v > kVendorMaxSeconds) return false;
    out = v;
    return true;
}

bool ParseVendorInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    const char* b = text.data();
    const char* e = b + text.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e;
}

bool ParseVendorBool(const std::string& text, bool& out) {
    std::string t = text;
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (t == "true" || t == "1" || t == "on" || t == "yes") { out = true; return true; }
    if (t == "false" || t == "0" || t == "off" || t == "no") { out = false; return true; }
    return false;
}

}  // namespace engine

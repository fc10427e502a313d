#pragma once
// Plumbing shared by the vendor stand-ins: calls posted back to the main thread for a later frame (the
// way a real SDK's continuations arrive), and the "key=value,key" option text the app passes on the
// command line to configure a stand-in.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Continuations waiting for a later frame. The owning system pumps it once per frame; a call posted
// during a pump waits for the next one, so nothing ever completes inside the call that started it.
class VendorCallQueue {
public:
    // Runs on the `frames`-th pump from now (at least the next one).
    void PostAfterFrames(int frames, std::function<void()> fn);
    // Runs on the first pump at which `seconds` of real time have passed (at least the next one).
    void PostAfterSeconds(double seconds, std::function<void()> fn);
    // Runs every call that is due, in the order they were posted.
    void Pump(double realtimeNow);
    size_t pending() const { return calls_.size(); }
    void Clear() { calls_.clear(); }

private:
    struct Call {
        int64_t dueFrame;
        double dueTime;
        std::function<void()> fn;
    };
    std::vector<Call> calls_;
    int64_t frame_ = 0;  // pumps so far
    double now_ = 0;     // real time of the last pump
};

// One "key=value" (or bare "key") item of an option text.
struct VendorOption {
    std::string key;
    std::string value;
    bool hasValue = false;
};
// Splits "fill=0.5,latency=2,never-ready" at commas; blanks around items are dropped.
std::vector<VendorOption> ParseVendorOptions(std::string_view options);
// Strict number and switch readers for option values; false when the text is not one.
bool ParseVendorNumber(const std::string& text, double& out);
// A stand-in's delay or duration: from 0 to a day. Longer means nothing to a test, and the stand-ins count
// such times in single floats (an ad's countdown), which a larger number would overflow.
inline constexpr double kVendorMaxSeconds = 86400;
bool ParseVendorSeconds(const std::string& text, double& out);
bool ParseVendorInt(const std::string& text, int& out);
bool ParseVendorBool(const std::string& text, bool& out);

}  // namespace engine

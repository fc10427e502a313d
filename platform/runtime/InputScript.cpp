/*
 * Turns a text script of timed input commands into a sorted list and hands them out as time
 * passes. Parse checks each command against the command table and throws on the first bad one,
 * with source and line number in the message. The take methods then move one shared cursor, next_,
 * through the list, so a command taken by one is not returned again by the other.
 */
#include "platform/runtime/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>

namespace engine {
namespace {
// Command name -> number of numeric args (-1: one key name, -2: one file name, -3: two text args).
const std::map<std::string, int>& commandTable() {
    static const std::map<std::string, int> t = {
        {"joystick", 2}, {"pointer_down", 2}, {"pointer_move", 2}, {"pointer_up", 2},
        {"key_down", -1}, {"key_up", -1},
        {"pause", 0}, {"resume", 0}, {"focus_lost", 0}, {"focus_gained", 0}, {"quit", 0},
        {"screenshot", -2},
        {"follow_tutorial", 1}, {"walk_to", 2}, {"wait_for", -3}, {"summary", -2},
    };
    return t;
}

// A finite decimal number and nothing else ("nan" and "inf" are not times or coordinates).
bool parseNumber(const std::string& s, double& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto r = std::from_chars(b, e, out);
    // from_chars stops at the first character it can't use, so the end check is what rejects
    // "1.5s".
    return r.ec == std::errc() && r.ptr == e && std::isfinite(out);
}
}  // namespace

float ScriptCommand::number(size_t i) const {
    // Stays 0 for a missing argument or a word like "w", as from_chars leaves it untouched when
    // nothing matches.
    double v = 0;
    if (i < args.size()) parseNumber(args[i], v);
    return static_cast<float>(v);
}

InputScript InputScript::Parse(const std::string& text, const std::string& source) {
    InputScript s;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // Cuts at a '#' anywhere, so no argument can contain one.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string x; words >> x;) w.push_back(x);
        if (w.empty()) continue;
        // Always throws, which the code below relies on: it->second is read only for a command
        // that was found.
        auto fail = [&](const std::string& why) {
            throw std::runtime_error(source + ":" + std::to_string(lineNo) + ": " + why);
        };
        ScriptCommand c;
        c.line = lineNo;
        if (!parseNumber(w[0], c.time) || c.time < 0) fail("expected a time in seconds, got '" + w[0] + "'");
        if (w.size() < 2) fail("missing command");
        c.name = w[1];
        auto it = commandTable().find(c.name);
        if (it == commandTable().end()) fail("unknown command '" + c.name + "'");
        c.args.assign(w.begin() + 2, w.end());
        int want = it->second;
        if (want == -1 || want == -2) {
            if (c.args.size() != 1) fail(c.name + (want == -1 ? " takes one key name" : " takes one file name"));
        } else if (want == -3) {
            if (c.args.size() != 2) fail(c.name + " takes a summary name and a value");
        } else {
            if (static_cast<int>(c.args.size()) != want) fail(c.name + " takes " + std::to_string(want) + " numbers");
            for (auto& a : c.args) {
                // Used only for checking: the argument stays text and is parsed again by number().
                double v;
                if (!parseNumber(a, v)) fail("'" + a + "' is not a number");
                // Arguments are handed out as floats.
                if (std::fabs(v) > std::numeric_limits<float>::max()) fail("'" + a + "' is out of range");
            }
        }
        s.commands_.push_back(std::move(c));
    }
    // Stable, so commands with equal times keep their order in the text.
    std::stable_sort(s.commands_.begin(), s.commands_.end(),
                     [](const ScriptCommand& a, const ScriptCommand& b) { return a.time < b.time; });
    return s;
}

InputScript InputScript::Load(const std::string& path) {
    std::ifstream f(path);
    if (!f) throw std::runtime_error(path + ": cannot be read");
    std::stringstream ss;
    ss << f.rdbuf();
    return Parse(ss.str(), path);
}

// The 1e-9 slack absorbs rounding in summed frame times: 0.1 added ten times gives
// 0.9999999999999999, which still releases a command at 1.0.
std::vector<ScriptCommand> InputScript::TakeDue(double now) {
    std::vector<ScriptCommand> out;
    while (next_ < commands_.size() && commands_[next_].time <= now + 1e-9) out.push_back(commands_[next_++]);
    return out;
}

// Gives one command per call, so the caller can act on it before asking for the next; others
// already due stay in the list.
std::optional<ScriptCommand> InputScript::TakeNext(double now) {
    if (next_ >= commands_.size() || commands_[next_].time > now + 1e-9) return std::nullopt;
    return commands_[next_++];
}

}  // namespace engine

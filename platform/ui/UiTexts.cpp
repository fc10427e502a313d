/*
 * Collects distinct UI strings in a registry guarded by a mutex, and separately splits UTF-8 text
 * into code points without shared state.
 */
#include "platform/ui/UiTexts.h"

#include <algorithm>
#include <mutex>

namespace engine {
namespace {
// Static initializers of several files fill this before main, in no set order: a function-local
// static is built on first use.
struct Registry {
    std::mutex mutex;
    std::vector<std::string> texts;
};
Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

bool UiTexts::Register(std::string_view text) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (std::find(r.texts.begin(), r.texts.end(), text) == r.texts.end()) r.texts.emplace_back(text);
    // The constant result lets a static variable's initializer make the call.
    return true;
}

bool UiTexts::Register(std::initializer_list<std::string_view> texts) {
    // Each call takes the lock itself; holding it around the loop would deadlock, as std::mutex is
    // not recursive.
    for (std::string_view t : texts) Register(t);
    return true;
}

std::vector<std::string> UiTexts::All() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // The copy is made before the lock is released, so callers can walk it while others register.
    return r.texts;
}

std::vector<char32_t> DecodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // -1 marks a byte that cannot start a sequence.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((n >> 6) != 0x2) ok = false;
            else cp = (cp << 6) | (n & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips only the lead byte, so the bytes after it are tried again: E4 41 gives 0xFFFD
            // and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

}  // namespace engine

/*
 * Translates between key codes and their names in both directions through one table, built on
 * first use and only read afterwards. Every registered key gets an input name and an enum
 * spelling; both lead to its code, while the way back yields the input name alone. Queries are
 * folded to lower case before the lookup, so the stored names have to be lower case as well.
 */
#include "platform/input/KeyCode.h"

#include <cctype>
#include <map>
#include <vector>

namespace engine {

namespace {

struct Names {
    std::map<std::string, KeyCode> byName;
    std::map<KeyCode, std::string> byCode;

    // The input name is stored as given and must already be lower case, or KeyCodeFromName could
    // never match it; only the enum name is folded here. Adding a key again keeps its earlier
    // names, but the last input name wins in byCode.
    void add(KeyCode k, const std::string& inputName, const std::string& enumName) {
        byCode[k] = inputName;
        byName[inputName] = k;
        std::string lower;
        for (char c : enumName) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        byName[lower] = k;
    }

    Names() {
        add(KeyCode::Backspace, "backspace", "Backspace");
        add(KeyCode::Tab, "tab", "Tab");
        add(KeyCode::Return, "return", "Return");
        add(KeyCode::Return, "enter", "Enter");
        // Adding "enter" has just replaced the display name, so this restores "return"; both words
        // still find the key.
        byCode[KeyCode::Return] = "return";
        add(KeyCode::Escape, "escape", "Escape");
        add(KeyCode::Space, "space", "Space");
        add(KeyCode::Delete, "delete", "Delete");
        // Relies on the digit codes being consecutive: i = 3 gives 48 + 3 = 51, Alpha3, reachable
        // as "3" and "alpha3".
        for (int i = 0; i <= 9; ++i)
            add(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + i), std::to_string(i), "Alpha" + std::to_string(i));
        for (int i = 0; i < 26; ++i) {
            std::string letter(1, static_cast<char>('a' + i));
            add(static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i), letter, letter);
        }
        add(KeyCode::UpArrow, "up", "UpArrow");
        add(KeyCode::DownArrow, "down", "DownArrow");
        add(KeyCode::RightArrow, "right", "RightArrow");
        add(KeyCode::LeftArrow, "left", "LeftArrow");
        add(KeyCode::Insert, "insert", "Insert");
        add(KeyCode::Home, "home", "Home");
        add(KeyCode::End, "end", "End");
        add(KeyCode::PageUp, "page up", "PageUp");
        add(KeyCode::PageDown, "page down", "PageDown");
        for (int i = 0; i < 12; ++i)
            add(static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + i), "f" + std::to_string(i + 1), "F" + std::to_string(i + 1));
        add(KeyCode::RightShift, "right shift", "RightShift");
        add(KeyCode::LeftShift, "left shift", "LeftShift");
        add(KeyCode::RightControl, "right ctrl", "RightControl");
        add(KeyCode::LeftControl, "left ctrl", "LeftControl");
        add(KeyCode::RightAlt, "right alt", "RightAlt");
        add(KeyCode::LeftAlt, "left alt", "LeftAlt");
        add(KeyCode::Mouse0, "mouse 0", "Mouse0");
        add(KeyCode::Mouse1, "mouse 1", "Mouse1");
        add(KeyCode::Mouse2, "mouse 2", "Mouse2");
    }
};

// A function-local static is built once, on the first call, even when several threads arrive
// together.
const Names& Table() {
    static const Names n;
    return n;
}

}  // namespace

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    std::string lower;
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto& t = Table().byName;
    auto it = t.find(lower);
    if (it == t.end()) return std::nullopt;
    return it->second;
}

std::string KeyCodeName(KeyCode key) {
    auto& t = Table().byCode;
    auto it = t.find(key);
    return it == t.end() ? std::string() : it->second;
}

}  // namespace engine

#pragma once
// Keyboard keys and mouse buttons by code, with the names the input calls accept.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127,
    UpArrow = 273, DownArrow, RightArrow, LeftArrow, Insert, Home, End, PageUp, PageDown,
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    RightShift = 303, LeftShift, RightControl, LeftControl, RightAlt, LeftAlt,
    Mouse0 = 323, Mouse1, Mouse2,
};

// Accepts the input-manager names ("a", "space", "up", "left shift", "1", "f1", "mouse 0") and the
// enum names ("A", "Space", "UpArrow", "Alpha1"), in any case.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);
// The input-manager name ("up", "left shift"); empty for None.
std::string KeyCodeName(KeyCode key);

}  // namespace engine

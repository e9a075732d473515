// The keyboard keys the game reacts to, independent of the windowing library: the desktop
// conventions (Enter/Space advance, Ctrl skips, Esc opens the menu) and the keys a debug console
// or a scripted input file may name. Names are stable; input files and key bindings use them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Engine {

enum class Key : std::uint8_t {
  Unknown,
  Enter, Space, Escape, Backspace, Tab, Delete, Insert,
  Left, Right, Up, Down, PageUp, PageDown, Home, End,
  LeftCtrl, RightCtrl, LeftShift, RightShift, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Backquote,
};

// Modifier keys held while a key event happened.
struct KeyModifiers {
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
  friend bool operator==(const KeyModifiers&, const KeyModifiers&) = default;
};

// "Enter", "F11", "A", "Digit1", ...; "Unknown" for Key::Unknown.
std::string_view KeyName(Key key);
// The key of a name as KeyName writes it, ignoring case; none for a name that is no key.
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace Engine

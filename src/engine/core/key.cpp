/*
 * Converts between Key values and their names through one table indexed by the enum's value.
 * KeyName indexes it directly; KeyFromName searches it and casts the position found back to a Key.
 */
#include "engine/core/key.h"

#include <array>
#include <cctype>

namespace Engine {

namespace {

// Must keep the order of Key, which counts from 0: "Enter" is entry 1 because Key::Enter is 1. A
// key added after Backquote needs the size changed too.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Backquote) + 1> kNames = {
    "Unknown",
    "Enter", "Space", "Escape", "Backspace", "Tab", "Delete", "Insert",
    "Left", "Right", "Up", "Down", "PageUp", "PageDown", "Home", "End",
    "LeftCtrl", "RightCtrl", "LeftShift", "RightShift", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Digit0", "Digit1", "Digit2", "Digit3", "Digit4", "Digit5", "Digit6", "Digit7", "Digit8", "Digit9",
    "Backquote",
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string_view KeyName(Key key) {
  const auto index = static_cast<std::size_t>(key);
  return index < kNames.size() ? kNames[index] : kNames[0];
}

std::optional<Key> KeyFromName(std::string_view name) {
  // Starting at 1 makes the text "Unknown" give none, not Key::Unknown.
  for (std::size_t i = 1; i < kNames.size(); ++i) {
    if (SameIgnoringCase(kNames[i], name)) return static_cast<Key>(i);
  }
  return std::nullopt;
}

}  // namespace Engine

// Scripted player input for a headless run: one event per line, `FRAME EVENT ARGS`, with
// coordinates in stage units. Blank lines and lines starting with # are ignored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace App {

struct InputEvent {
  enum class Kind { Tap, Press, Release, Key, Choose, Menu, Save, Load, Quit };
  std::int64_t frame = 0;
  Kind kind = Kind::Tap;
  float x = 0, y = 0, pressure = 0;
  int number = 0;     // choose N, save SLOT, load SLOT
  std::string name;   // key NAME, menu BUTTON
};

struct InputScript {
  std::vector<InputEvent> events;  // in frame order
  std::string error;               // what is wrong with the text, with its line; empty if fine

  static InputScript Parse(std::string_view text);
};

}  // namespace App

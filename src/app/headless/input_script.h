// Scripted player input for a headless run: one event per line, `FRAME EVENT ARGS`, with
// coordinates in stage units. Blank lines and lines starting with # are ignored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game_screen/input_event.h"

namespace App {

using ADV::Screens::InputEvent;

struct InputScript {
  std::vector<InputEvent> events;  // in frame order
  std::string error;               // what is wrong with the text, with its line; empty if fine

  static InputScript Parse(std::string_view text);
};

}  // namespace App

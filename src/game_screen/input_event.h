// One thing the player does to the game screen, as an input file writes it and the window's
// events become it: coordinates in stage units (0..1280, 0..720, origin top left).
#pragma once

#include <cstdint>
#include <string>

namespace ADV::Screens {

struct InputEvent {
  enum class Kind { Tap, Press, Release, Key, Choose, Menu, Save, Load, Quit, Click, ScreenShot };
  std::int64_t frame = 0;
  Kind kind = Kind::Tap;
  float x = 0, y = 0, pressure = 0;
  int number = 0;     // choose N, save SLOT, load SLOT
  int pointer = 0;    // press and release: the finger (0 unless a second one is written)
  std::string name;   // key NAME, menu BUTTON, click NODE/PATH
  int line = 0;       // in the input file
};

}  // namespace ADV::Screens

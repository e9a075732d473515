// A screen that code puts together itself instead of a controller over its layout (the game
// screen): made by the maker registered under its name when it opens, closed before it goes.
#pragma once

#include <string_view>

namespace Engine::UI {
class IScreenInput;
}

class IOpenedScreen {
 public:
  virtual ~IOpenedScreen() = default;
  // A screen kept loaded and hidden comes to the front; `mode` says how where it matters
  // ("Load" for the save/load screen).
  virtual void Show(std::string_view /*mode*/) {}
  // Takes it off the canvas and stops what it runs; it may be the caller (the game screen's
  // end). The object itself is deleted once nothing runs.
  virtual void Close() = 0;
  // What takes the pointer and the keys the shell's navigation leaves while it is open; none:
  // the canvas alone.
  virtual Engine::UI::IScreenInput* Input() { return nullptr; }
};

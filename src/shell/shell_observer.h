// What the screens outside the game tell whoever records a run (the trace writer of a headless
// run, a test): screens opened and closed, dialogs shown and answered, buttons pressed. Every
// method has an empty default so that a recorder overrides only what it writes down.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class IShellObserver {
 public:
  virtual ~IShellObserver() = default;
  virtual void ScreenOpened(std::string_view /*name*/) {}
  virtual void ScreenClosed(std::string_view /*name*/) {}
  // `buttons` are "Yes" and "No", or "OK".
  virtual void DialogShown(std::string_view /*screen*/, std::string_view /*text*/,
                           const std::vector<std::string>& /*buttons*/) {}
  // `answer` is "Yes", "No" or "OK".
  virtual void DialogAnswered(std::string_view /*screen*/, std::string_view /*text*/, std::string_view /*answer*/) {}
  // `button` is the button's node path below its screen ("Buttons/GameStart").
  virtual void ButtonPressed(std::string_view /*screen*/, std::string_view /*button*/) {}
};

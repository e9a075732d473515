// The code behind one screen. The screen manager makes one from the factory registered under
// the screen's name, hands it the built screen in Start (where it looks up its nodes by path and
// binds its handlers), and calls OnUnload before the screen's nodes go. Clean-up that needs other
// screens or the manager belongs in OnUnload: the controller itself is deleted later.
#pragma once

namespace Engine::UI {

class Screen;

class ScreenController {
 public:
  virtual ~ScreenController() = default;
  virtual void Start(Screen& screen) = 0;
  virtual void OnUnload() {}
};

}  // namespace Engine::UI

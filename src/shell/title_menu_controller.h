// One button of the title screen: its type says what a click does. A click counts only when the
// button itself was pressed, and not while another finger holds a title button, so that two
// fingers never start two things. Clicks that come without a pointer (a key, a scripted click)
// are let through unless a finger holds a title button.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/rx/subscription.h"

namespace Engine::UI {
class Button;
}

class TitleController;

class TitleMenuController {
 public:
  enum class ButtonType { GameStart = 0, Continue = 1, Load = 2, Config = 3, Extra = 4, CG = 6, Replay = 7,
                          Movie = 8, Voice = 9, MainMenu = 10 };
  static std::optional<ButtonType> TypeNamed(std::string_view name);
  static const char* Name(ButtonType type);

  // `path` is the button's node path below the screen, for the observer.
  TitleMenuController(Engine::UI::Button& button, ButtonType type, TitleController& title, std::string path);
  ~TitleMenuController();
  TitleMenuController(const TitleMenuController&) = delete;
  TitleMenuController& operator=(const TitleMenuController&) = delete;

  void OnPointerDown();
  void OnPointerUp();
  void OnClick();

  Engine::UI::Button& GetButton() const { return button_; }
  const std::string& Path() const { return path_; }
  const ButtonType Type;

 private:
  Engine::UI::Button& button_;
  TitleController& title_;
  std::string path_;
  bool pressed_ = false;
  // The frame of the last release: a click in that frame came from the pointer.
  std::int64_t releasedInFrame_ = -1;
  Engine::Rx::Subscription down_;
  Engine::Rx::Subscription up_;
  Engine::Rx::Subscription click_;
};

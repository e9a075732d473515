// The player's input to the game screen on one path, whether it comes from the window or from
// an input file: a pointer goes to the canvas first (a button, a scroll view) and to the stage
// tap when no UI element lies under it; keys and the wheel get the desktop conventions.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/vector2.h"
#include "engine/ui/i_screen_input.h"
#include "game_screen/input_event.h"

namespace Engine::UI {
class Canvas;
}

namespace ADV::Screens {

class GameScreen;

class GameInput final : public Engine::UI::IScreenInput {
 public:
  // `canvas` is null when the game screen is drawn from no layout: every pointer is the stage's.
  GameInput(GameScreen& game, Engine::UI::Canvas* canvas) : game_(game), canvas_(canvas) {}

  // A pointer in stage units with its pressure (a fraction of the device's maximum); the lift
  // is the tap. `mayTap` false: a lift that taps nothing on the stage (a letterbox bar, the
  // mouse's right button); the canvas still has it.
  void PointerDown(int pointerId, Engine::Vector2 at, float pressure) override;
  void PointerMove(int pointerId, Engine::Vector2 at, float pressure) override;
  void PointerUp(int pointerId, Engine::Vector2 at, bool mayTap = true) override;
  // A scroll view under the wheel takes it; turned towards the player (negative y) it advances.
  void Wheel(Engine::Vector2 at, Engine::Vector2 delta) override;
  // A key by its name ("Enter", "Up", "Digit2", "LeftCtrl"): see GameScreen::PressKey; S and
  // F12 take a screenshot; Ctrl held skips until it is let go.
  void KeyDown(std::string_view name);
  void KeyUp(std::string_view name);
  void KeyDown(Engine::Key key) override { KeyDown(Engine::KeyName(key)); }
  void KeyUp(Engine::Key key) override { KeyUp(Engine::KeyName(key)); }
  // Clicks the button of the UI element at `path` under the open screens ("ADV/Window/Menu");
  // the reason when there is no such element or it is no button, else "".
  std::string Click(std::string_view path);
  // The same on any canvas: a button at `path` is clicked, another element is pressed where it
  // lies through `pressAt`; the reason when there is no such element or it takes no pointer.
  static std::string ClickElement(Engine::UI::Canvas* canvas, std::string_view path,
                                  const std::function<void(Engine::Vector2 at)>& pressAt);

  // One event of an input file; `tap X Y`, `press` and `release` take this path as the
  // window's pointer does. Traced as an `input` event after it has been applied; a click that
  // finds no button is not applied, and its reason returned.
  std::string Apply(const InputEvent& event);

  // Whether a UI element that takes pointers lies at `at`.
  bool OverUi(Engine::Vector2 at) const;

  // The pointer id an input file's pointer events use.
  static constexpr int kScriptPointer = 0;

 private:
  // A key pressed, from the window or an input file.
  void Key(std::string_view name);

  GameScreen& game_;
  Engine::UI::Canvas* canvas_;
};

}  // namespace ADV::Screens

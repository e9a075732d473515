/*
 * Turns pointer, wheel, key and input file events into calls on the canvas or on the game screen.
 * Window events and Apply meet in the same PointerDown, PointerUp and Key, so both follow one set
 * of rules. For a press or a lift, OverUi is asked first, the canvas then gets the event, and the
 * stage acts only where no UI element was hit.
 */
#include "game_screen/game_input.h"

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/node.h"
#include "game_screen/game_screen.h"

namespace ADV::Screens {

namespace {
// Whether `node` is `ancestor` or lies under it.
bool Within(const Engine::UI::Node& node, const Engine::UI::Node& ancestor) {
  // The walk starts at the node itself, so a hit on a button counts as within it, and so does a
  // hit on a label nested under it.
  for (const Engine::UI::Node* at = &node; at != nullptr; at = at->Parent()) {
    if (at == &ancestor) return true;
  }
  return false;
}

bool IsCtrl(std::string_view name) { return name == "LeftCtrl" || name == "RightCtrl"; }
bool IsScreenShotKey(std::string_view name) { return name == "S" || name == "F12"; }
}  // namespace

void GameInput::Key(std::string_view name) {
  if (IsScreenShotKey(name)) {
    game_.TakeScreenShot();
    return;
  }
  game_.PressKey(name);
}

// False without a canvas, which is why Wheel can use canvas_ unchecked once this has returned
// true.
bool GameInput::OverUi(Engine::Vector2 at) const { return canvas_ && canvas_->Raycast(at) != nullptr; }

void GameInput::PointerDown(int pointerId, Engine::Vector2 at, float pressure) {
  // Asked before the canvas handles the press, since what it sets off may change the elements
  // under the pointer.
  const bool onUi = OverUi(at);
  if (canvas_) canvas_->PointerDown(pointerId, at, pressure);
  if (!onUi) game_.Press(pressure);
}

void GameInput::PointerMove(int pointerId, Engine::Vector2 at, float pressure) {
  if (canvas_) canvas_->PointerMove(pointerId, at, pressure);
}

void GameInput::PointerUp(int pointerId, Engine::Vector2 at, bool mayTap) {
  // Where the finger is lifted decides: a button there takes its click, the stage a tap.
  const bool onUi = OverUi(at);
  // Comes after the raycast: a click that closes its own screen would otherwise leave bare stage
  // here, and the same lift would also tap it.
  if (canvas_) canvas_->PointerUp(pointerId, at);
  if (!onUi && mayTap) {
    game_.Release();
  } else {
    // The press may have begun on the stage and slid onto a button, so the held state must still
    // be cleared.
    game_.LiftPointer();
  }
}

void GameInput::Wheel(Engine::Vector2 at, Engine::Vector2 delta) {
  if (OverUi(at)) {
    canvas_->Scroll(at, delta);
  } else if (delta.y < 0) {
    game_.Clicks().OnPointerClick();
  }
}

void GameInput::KeyDown(std::string_view name) {
  Key(name);
  if (IsCtrl(name)) game_.HoldSkip(true);
}

void GameInput::KeyUp(std::string_view name) {
  if (IsCtrl(name)) game_.HoldSkip(false);
}

std::string GameInput::Click(std::string_view path) {
  return ClickElement(canvas_, path, [this](Engine::Vector2 at) {
    PointerDown(kScriptPointer, at, 0);
    PointerUp(kScriptPointer, at);
  });
}

std::string GameInput::ClickElement(Engine::UI::Canvas* canvas, std::string_view path,
                                    const std::function<void(Engine::Vector2 at)>& pressAt) {
  Engine::UI::Node* node = canvas ? canvas->Root().Find(path) : nullptr;
  if (!node) return "no UI element " + std::string(path) + " on the open screens";
  Engine::Vector2 centre{0, 0};
  // Each of the four corners weighs a quarter: (0,0), (100,0), (100,40) and (0,40) give (50,20).
  // This holds for a rotated element too.
  for (const Engine::Vector2& corner : node->Transform().StageCorners()) centre = centre + corner * 0.25f;
  const Engine::UI::Node* hit = canvas->Raycast(centre);
  const bool reachable = hit && Within(*hit, *node);
  // A button is clicked as code clicks it, but only where a player could reach it: one that a
  // dialog or another screen covers is not pressed through it. Any other element is pressed
  // where a player would.
  if (Engine::UI::Button* button = node->GetComponent<Engine::UI::Button>()) {
    if (!reachable) {
      Engine::Log::Warning("the button " + std::string(path) + " is covered" +
                           (hit ? " by " + hit->Path() : std::string()) + ": the click does nothing");
      // A covered button is only logged. The empty result makes Apply trace the event as applied,
      // unlike the reason returned below for other elements.
      return {};
    }
    if (!button->IsInteractable()) Engine::Log::Warning("the button " + std::string(path) + " is not interactable: the click does nothing");
    button->Click();
    return {};
  }
  if (!reachable) {
    return "the UI element " + std::string(path) + " takes no pointer where it lies";
  }
  pressAt(centre);
  return {};
}

// A choice or menu event that nothing takes is logged and still traced. Only a Click with a
// problem returns early, before the trace line is written.
std::string GameInput::Apply(const InputEvent& event) {
  using Kind = InputEvent::Kind;
  const Engine::Vector2 at{event.x, event.y};
  switch (event.kind) {
    case Kind::Tap:
      PointerDown(kScriptPointer, at, 0);
      PointerUp(kScriptPointer, at);
      break;
    case Kind::Press: PointerDown(event.pointer, at, event.pressure); break;
    case Kind::Release: PointerUp(event.pointer, at); break;
    case Kind::Key: Key(event.name); break;
    case Kind::ScreenShot: game_.TakeScreenShot(); break;
    case Kind::Choose:
      if (game_.Choices().Choose(event.number)) break;
      Engine::Log::Warning("input at frame " + std::to_string(event.frame) + ": no answer " +
                           std::to_string(event.number) + " is offered");
      break;
    case Kind::Menu:
      if (game_.ApplyMenu(event.name)) break;
      Engine::Log::Warning("input at frame " + std::to_string(event.frame) +
                           ": nothing on the game screen takes this event yet");
      break;
    case Kind::Save: game_.SaveToSlot(event.number); break;
    case Kind::Load: game_.LoadFromSlot(event.number); break;
    case Kind::Quit: game_.QuitGame(); break;
    case Kind::Click:
      if (std::string problem = Click(event.name); !problem.empty()) return problem;
      break;
  }
  game_.Trace().Write("input", IGameTrace::Json{{"kind", static_cast<int>(event.kind)}});
  return {};
}

}  // namespace ADV::Screens

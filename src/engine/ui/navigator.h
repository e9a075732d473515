// Keyboard and mouse navigation of a screen's controls on the desktop: the arrow keys move the
// choice to the nearest control in that direction, Tab and Shift+Tab go through them in layout
// order (wrapping round; the arrows stop at the edge), Enter or Space clicks the chosen one along
// the path of a mouse click, Escape runs the screen's back action, and the mouse choosing what
// it moves over. Controls that are disabled, hidden or faded out are passed over. Screens push
// a scope for their part of the canvas; the newest scope alone is navigated, and the one below
// takes over again with its choice when it goes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/liveness.h"
#include "engine/core/vector2.h"
#include "engine/core/key.h"
#include "engine/ui/navigation_geometry.h"

namespace Engine::UI {

class Canvas;
class Node;
class Selectable;

class Navigator {
 public:
  // While a scope is held, its controls are navigated (unless a newer scope covers it).
  class Scope {
   public:
    Scope() = default;
    Scope(Scope&& other) noexcept;
    Scope& operator=(Scope&& other) noexcept;
    ~Scope() { Reset(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    // What Escape does while this scope is on top; none lets the key go to the game.
    void Back(std::function<void()> action) const;
    // What Enter or Space does while this scope is on top with none of its controls chosen (a
    // screen without buttons that a key moves on, as a click on it does); none lets them go on.
    void Confirm(std::function<void()> action) const;
    // Chooses this control (null: none); it gets the highlighted look while the scope is on top.
    void Select(Selectable* selectable) const;
    // Leaves the navigator; the scope below takes over.
    void Reset();
    bool IsHeld() const;

   private:
    friend class Navigator;
    Scope(Navigator& navigator, std::uint64_t id);

    CheckedPtr<Navigator> navigator_;
    std::uint64_t id_ = 0;
  };

  // Clicks go through the canvas as a mouse click would, and hovering asks it what is hit.
  explicit Navigator(Canvas& canvas) : canvas_(canvas) {}
  Navigator(const Navigator&) = delete;
  Navigator& operator=(const Navigator&) = delete;

  // The controls under `root` become the navigated ones, on top of those of the scopes already
  // held.
  [[nodiscard]] Scope Push(Node& root, std::function<void()> back = {});

  // True when the key was used: an arrow or Tab with a control to go to, Enter or Space with a
  // chosen control or a confirm action, Escape with a back action. Other keys, and these otherwise, are the game's.
  bool OnKey(Key key, KeyModifiers modifiers = {});
  // The pointer's stage position: the control under it, if it is one of the top scope's, becomes
  // the chosen one. True when the pointer is over such a control.
  bool OnPointerMove(Vector2 stagePosition);

  // The chosen control of the top scope, if it can still be used.
  Selectable* Selected() const;

  LivenessToken AliveToken() const { return liveness_.Token(); }

 private:
  struct Layer {
    std::uint64_t id = 0;
    CheckedPtr<Node> root;
    std::function<void()> back;
    std::function<void()> confirm;
    CheckedPtr<Selectable> selected;
  };

  Layer* Find(std::uint64_t id);
  Layer* Top();
  const Layer* Top() const;
  void Remove(std::uint64_t id);
  void Choose(Layer& layer, Selectable* selectable);
  // The usable controls of the layer, in layout order.
  static std::vector<Selectable*> Candidates(const Layer& layer);
  static void Collect(const Node& node, std::vector<Selectable*>& out);
  bool Move(NavigationDirection direction);
  bool Step(bool backwards);
  bool Press();
  bool RunBack();

  Canvas& canvas_;
  std::vector<Layer> layers_;  // the last one is on top
  std::uint64_t nextId_ = 1;
  Liveness liveness_;
};

}  // namespace Engine::UI

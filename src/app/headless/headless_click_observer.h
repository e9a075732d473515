// Taps in a headless run: they come from the input file or from the auto player. A tap
// first ends the player's skip mode, then completes a text still being revealed, and only
// then counts as an accepted tap, the way a player's taps work on the game screen.
#pragma once

#include <memory>

#include "engine/rx/rx.h"
#include "interpreter/game_screen_services.h"

namespace App {

class HeadlessClickObserver : public ADV::Manager::IClickObserver {
 public:
  // `skip` is the interpreter's skip state; `window` tells whether the text is complete.
  explicit HeadlessClickObserver(ADV::Manager::IWindowManager* window) : window_(window) {}
  void SkipState(int* skip) { skip_ = skip; }

  Engine::Rx::Observable<Engine::Rx::Unit> Observe(int count = -1) override;
  void OnClick(bool cancelSkip) override;
  void Clear() override;
  void SetEnabled(bool enabled) override { enabled_ = enabled; }
  bool Enabled() const override { return enabled_; }

  // A player's tap on the game screen.
  void Tap();
  // Somebody waits for a tap (a message, a pause, a wait that takes taps).
  bool IsWaitingForTap() const { return taps_ && taps_->HasObservers(); }

 private:
  std::shared_ptr<Engine::Rx::Subject<Engine::Rx::Unit>> Taps();

  int* skip_ = nullptr;
  ADV::Manager::IWindowManager* window_;
  std::shared_ptr<Engine::Rx::Subject<Engine::Rx::Unit>> taps_;
  bool enabled_ = true;
};

}  // namespace App

// Taps in a headless run: they come from the input file or from the auto player. A tap ends
// the player's skip mode and is emitted; an emitted tap that finds the text still being
// revealed only completes it, so the next one is the tap a waiting command takes.
#pragma once

#include <functional>
#include <memory>

#include "engine/rx/rx.h"
#include "interpreter/game_screen_services.h"

namespace App {

class HeadlessClickObserver : public ADV::Manager::IClickObserver {
 public:
  // `skip` is the interpreter's skip state; `window` tells whether the text is complete.
  explicit HeadlessClickObserver(ADV::Manager::IWindowManager* window) : window_(window) {}
  // `accepts` says whether the game screen takes a player's tap now (it is active and not
  // rebuilding towards a load point).
  void Attach(int* skip, std::function<bool()> accepts) {
    skip_ = skip;
    accepts_ = std::move(accepts);
  }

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
  void Emit();

  int* skip_ = nullptr;
  std::function<bool()> accepts_;
  ADV::Manager::IWindowManager* window_;
  std::shared_ptr<Engine::Rx::Subject<Engine::Rx::Unit>> taps_;
  bool enabled_ = true;
};

}  // namespace App

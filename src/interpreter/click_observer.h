// The player's taps on the game screen, turned into the clicks that waiting commands listen
// to. A tap ends skip mode, finishes a running sprite movement, shows a window the player had
// hidden, completes a text still being revealed and may cut the voice; on a device with real
// touch pressure a hard press runs the menu's shortcut instead.
#pragma once

#include <functional>
#include <memory>

#include "engine/rx/rx.h"
#include "interpreter/game_screen_services.h"

namespace ADV::Manager {

class ADVManager;

// What the observer reads of the device and of the screens around it.
struct ClickObserverHooks {
  std::function<bool()> isBacklogOpen;
  std::function<bool()> isDialogOpen;
  std::function<bool()> voiceCut;      // the user setting: a tap stops the voice
  std::function<void()> stopVoices;
  std::function<bool()> canUseForceTouch;
  std::function<bool()> primaryPointerHeld;
  std::function<float()> pressureFraction;  // pressure of the first touch / its maximum
  std::function<void()> heavyImpact;        // haptic feedback
};

class ClickObserver : public IClickObserver {
 public:
  explicit ClickObserver(ClickObserverHooks hooks);
  // The interpreter of the screen; the observer is created first, since the interpreter is
  // handed it on creation.
  void Attach(ADVManager& manager) { manager_ = &manager; }
  ~ClickObserver() override;

  Engine::Rx::Observable<Engine::Rx::Unit> Observe(int count = -1) override;
  void OnClick(bool skipCancel) override;
  void Clear() override;
  // The whole component on or off (`enableinput`/`disableinput`): off, it hears no pointer.
  void SetEnabled(bool enabled) override { enabled_ = enabled; }
  bool Enabled() const override { return enabled_; }

  void OnPointerClick();
  void OnPointerDown();
  // The menu switches taps off while it is open.
  void EnableClick() { canClick_ = true; }
  void DisableClick() { canClick_ = false; }
  bool CanClick() const { return canClick_; }
  // Somebody waits for a click (the auto player of the headless runner asks this).
  bool IsWaitingForClick() const { return clicked_->HasObservers(); }

 private:
  bool PreClick();  // steps shared by player and program taps; false when the tap is used up
  void Emit();
  void CheckPressure();
  static bool Call(const std::function<bool()>& hook) { return hook && hook(); }

  ADVManager* manager_ = nullptr;
  ClickObserverHooks hooks_;
  std::unique_ptr<Engine::Rx::Subject<Engine::Rx::Unit>> clicked_;
  bool canClick_ = true;
  bool enabled_ = true;
  bool forceTapped_ = false;
  Engine::Rx::Subscription forceTouchCheckEvent_;
  Engine::Rx::Subscription forceTouchAction_;
};

}  // namespace ADV::Manager

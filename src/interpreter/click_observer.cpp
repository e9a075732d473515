/*
 * Filters pointer and program taps and publishes the accepted ones on one stream. OnPointerClick
 * and OnClick both go through PreClick and then Emit, while Observe adds a last check on the text
 * for each waiting listener. A press also starts a per-frame pressure poll that can run a shortcut
 * and use up the tap that follows. Attach has to be called before Observe, which uses the manager
 * without a check.
 */
#include "interpreter/click_observer.h"

#include <cmath>
#include <utility>

#include "interpreter/adv_manager.h"

namespace ADV::Manager {

ClickObserver::ClickObserver(ClickObserverHooks hooks)
    : hooks_(std::move(hooks)),
      clicked_(std::make_unique<Engine::Rx::Subject<Engine::Rx::Unit>>()) {}

// Both subscriptions call back into this object, so they must end with it.
ClickObserver::~ClickObserver() {
  forceTouchCheckEvent_.Dispose();
  forceTouchAction_.Dispose();
}

Engine::Rx::Observable<Engine::Rx::Unit> ClickObserver::Observe(int count) {
  // A click that finds the text still being revealed completes it and goes no further.
  IWindowManager* window = manager_->Services().windowManager;
  Engine::Rx::Observable<Engine::Rx::Unit> accepted =
      clicked_->AsObservable().Where([window](const Engine::Rx::Unit&) {
        const bool complete = window->IsTextComplete();
        // Called after the state is read: the tap that completes a text must still count as having
        // found it incomplete.
        window->FinishText();
        return complete;
      });
  return count < 0 ? accepted : accepted.Take(count);
}

// A command that wants clicks after this has to call Observe again.
void ClickObserver::Clear() {
  // Everything that waits on the old stream is dropped: it never hears another click.
  clicked_ = std::make_unique<Engine::Rx::Subject<Engine::Rx::Unit>>();
}

// Finishing a sprite movement does not use the tap up, but bringing back a hidden window does.
bool ClickObserver::PreClick() {
  IStage* stage = manager_->Services().stage;
  if (stage->MovingByLastEvent()) stage->LastEventSkip();
  if (manager_->IsHideWindowByUser) {
    manager_->ShowWindowByUser();
    return false;
  }
  return true;
}

void ClickObserver::Emit() {
  clicked_->OnNext(Engine::Rx::Unit{});
  // Asked after the listeners have run, so a text still being revealed keeps its voice.
  if (Call(hooks_.voiceCut) && manager_->Services().windowManager->IsTextComplete() &&
      hooks_.stopVoices) {
    hooks_.stopVoices();
  }
}

void ClickObserver::OnPointerClick() {
  if (!enabled_ || !manager_) return;
  // The release after a hard press arrives as a click too; it is dropped once, before it can
  // advance the text.
  if (forceTapped_) {
    forceTapped_ = false;
    return;
  }
  if (!PreClick()) return;
  if (Call(hooks_.isBacklogOpen) || !canClick_ || !manager_->Active || !manager_->IsLoadEnd()) return;
  manager_->Skip = -1;
  Emit();
}

void ClickObserver::OnClick(bool skipCancel) {
  if (!manager_ || !PreClick()) return;
  if (Call(hooks_.isDialogOpen) || Call(hooks_.isBacklogOpen) || !canClick_) return;
  if (skipCancel) {
    manager_->Skip = -1;
  } else {
    // Lets this single tap pass the check in Observe even during a reveal. Skip keeps its value on
    // this branch.
    manager_->Services().windowManager->MarkTextComplete();
  }
  Emit();
}

void ClickObserver::OnPointerDown() {
  if (!enabled_ || !manager_ || !Call(hooks_.canUseForceTouch)) return;
  // Ends the poll of an earlier press, so two never run side by side.
  forceTouchCheckEvent_.Dispose();
  forceTouchCheckEvent_ = Engine::Rx::EveryUpdate(manager_->Loop())
                              .TakeWhile([this](const double&) { return Call(hooks_.primaryPointerHeld); })
                              .Subscribe([this](const double&) { CheckPressure(); });
}

void ClickObserver::CheckPressure() {
  if (!manager_->Active || !manager_->IsLoadEnd() || manager_->Skip != -1) return;
  const float fraction = hooks_.pressureFraction ? hooks_.pressureFraction() : 0.0f;
  // A whole percentage, halves to even, as the pressure reading is shown to the player.
  const float percent = std::nearbyint(fraction * 100.0f);
  // The press counts from 50 percent: a fraction of 0.49 gives 49 and is ignored, 0.5 gives 50 and
  // goes on.
  if (percent < 50.0f || !manager_->Services().windowManager->IsShowing()) return;
  if (hooks_.heavyImpact) hooks_.heavyImpact();
  // Stops polling so that one long press fires once.
  forceTouchCheckEvent_.Dispose();
  forceTouchAction_ = Engine::Rx::Timer(manager_->Loop(), 0).Subscribe([this](const Engine::Rx::Unit&) {
    // With no action set, forceTapped_ stays false and the release still works as an ordinary tap.
    if (!ADVManager::ForceTouchAction) return;
    ADVManager::ForceTouchAction();
    forceTapped_ = true;
  });
}

}  // namespace ADV::Manager

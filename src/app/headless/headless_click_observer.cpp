/*
 * Taps go through one subject, made on first use and shared by its observers until Clear() drops
 * it. OnClick and Tap do nothing while disabled; otherwise both end in Emit, which spends the tap
 * on unfinished text before an observer can hear it.
 */
#include "app/headless/headless_click_observer.h"

namespace App {

std::shared_ptr<Engine::Rx::Subject<Engine::Rx::Unit>> HeadlessClickObserver::Taps() {
  if (!taps_) taps_ = std::make_shared<Engine::Rx::Subject<Engine::Rx::Unit>>();
  return taps_;
}

Engine::Rx::Observable<Engine::Rx::Unit> HeadlessClickObserver::Observe(int count) {
  Engine::Rx::Observable<Engine::Rx::Unit> taps = Taps()->AsObservable();
  // A negative count gives the endless stream; Observe(1) completes after one tap.
  return count < 0 ? taps : taps.Take(count);
}

void HeadlessClickObserver::Emit() {
  if (!window_->IsTextComplete()) {
    window_->FinishText();
    return;
  }
  if (taps_) taps_->OnNext(Engine::Rx::Unit{});
}

void HeadlessClickObserver::OnClick(bool cancelSkip) {
  if (!enabled_) return;
  if (cancelSkip) {
    if (skip_ && *skip_ > 0) *skip_ = -1;
  } else {
    window_->FinishText();
  }
  Emit();
}

void HeadlessClickObserver::Clear() {
  // Listeners of the old stream are dropped: they never hear another tap.
  taps_.reset();
}

void HeadlessClickObserver::Tap() {
  if (!enabled_ || (accepts_ && !accepts_())) return;
  if (skip_ && *skip_ > 0) *skip_ = -1;
  Emit();
}

}  // namespace App

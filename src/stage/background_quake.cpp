// The shake of the stage: a copy of the background on the wrapper moves, and the sprite layer
// follows the wrapper after each frame's updates, so sprites shake with the background.
#include <cstdlib>

#include "stage/background_controller.h"

namespace ADV::Stage {

namespace {

constexpr float kEndlessPassSeconds = 0.02f;
constexpr float kSingleSeconds = 0.2f;
constexpr int kSingleHalfSwings = 10;

struct Direction {
  Engine::Vector2 offset;
  bool random = false;
};

// Maps a direction number to an offset of size a: 0 is sideways, 2 vertical, 1 and 3 the two
// diagonals. 4 has the offset of 3 but asks for a random shake; any other number gives no
// movement.
Direction DirectionOf(int vector, float a) {
  switch (vector) {
    case 0: return {{a, 0}, false};
    case 1: return {{-a, a}, false};
    case 2: return {{0, a}, false};
    case 3: return {{a, a}, false};
    case 4: return {{a, a}, true};
    default: return {{0, 0}, false};
  }
}

}  // namespace

// Any running shake is ended before the wrapper is laid over the background, because QuakeStop
// hides the copy that CoverWithWrapper has to leave shown.
Engine::Rx::Subscription BackgroundController::Quake(int level, int vector, float duration, bool isEndless,
                                                     Next onNext) {
  (void)duration;  // only the sign matters, and the caller has read it into isEndless
  QuakeStop();
  CoverWithWrapper();
  // Integer division: level 12 gives 2, and levels below 5 give 0. The endless branch multiplies
  // this by 4, so level 12 with vector 0 reaches 8 sideways. A single shake ignores the level.
  const float amplitude = isEndless ? static_cast<float>(level / 5) : 2.0f;
  const Direction direction = DirectionOf(vector, amplitude);
  Transition::Control to;
  to.size = background_.Transform().Size();
  Engine::IGraphic* shown = &quakeImage_;
  // Hiding the copy is what ends the tween from outside, so the image's enabled flag doubles as
  // the running flag.
  auto whileShown = [shown](float) { return shown->Enabled(); };
  auto settle = [this] {
    ResetShakePlacement();
    quakeImage_.Enabled(false);
  };
  Engine::Rx::Subscription handle;
  if (isEndless) {
    to.position = {direction.offset.x * 4, direction.offset.y * 4, 0};
    auto pass = Transition::Tween(host_, kEndlessPassSeconds, Transition::EaseType::SIN, 1)
                    .TakeWhile(whileShown)
                    .ObserveOnAfterFrame(*context_.loop);
    handle = Transition::To(pass, *quake_, to, GetAnchor(), true, direction.random).Repeat().Subscribe({}, settle);
    // Repeat begins a new pass after each one, so there is no end to wait for and the script goes
    // on at once.
    if (onNext) onNext();
  } else {
    to.position = {direction.offset.x, direction.offset.y, 0};
    auto shake = Transition::Tween(host_, kSingleSeconds, Transition::EaseType::QUAKE, kSingleHalfSwings)
                     .TakeWhile(whileShown);
    handle = Transition::To(shake, *quake_, to, GetAnchor(), true, direction.random)
                 .Subscribe({}, [settle, onNext = std::move(onNext)] {
                   // Settling comes first: if onNext starts another shake, a later settle would
                   // hide its copy and move it home.
                   settle();
                   if (onNext) onNext();
                 });
  }
  quake_->LastEvent = handle;
  return handle;
}

void BackgroundController::CoverWithWrapper() {
  Engine::UI::RectTransform& wrapper = quakeNode_.Transform();
  wrapper.AnchorMin(background_.Transform().AnchorMin());
  wrapper.AnchorMax(background_.Transform().AnchorMax());
  wrapper.Pivot(background_.Transform().Pivot());
  wrapper.LocalPosition(background_.Transform().LocalPosition());
  wrapper.Size(background_.Transform().Size());
  quakeImage_.Texture(image_.Texture());
  quakeImage_.Color(image_.Color());
  quakeImage_.Enabled(true);
}

void BackgroundController::QuakeStop() {
  quake_->LastEvent.Dispose();
  quake_->LastEvent = {};
  ResetShakePlacement();
  quakeImage_.Enabled(false);
}

// Both nodes go home together, because FollowShake does nothing once the copy is hidden and would
// leave the sprites at their last offset.
void BackgroundController::ResetShakePlacement() {
  const Engine::Vector2 home = background_.Transform().AnchoredPosition();
  quakeNode_.Transform().AnchoredPosition(home);
  bustshots_.Transform().AnchoredPosition(home);
}

void BackgroundController::FollowShake() {
  if (!quakeImage_.Enabled()) return;
  bustshots_.Transform().AnchoredPosition(quakeNode_.Transform().AnchoredPosition());
}

}  // namespace ADV::Stage

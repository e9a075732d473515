/*
 * Builds operators that apply each value of a progress stream to stage objects and then pass it
 * on, so observers downstream find the objects already updated. To drives a controller through a
 * PreparedStart, while Show and Hide fade graphics. The start state or the list of graphics is
 * gathered when the operator is built and shared by its subscriptions. Targets that are gone are
 * skipped, and the values still flow. Ending writes a fixed final state that does not depend on
 * the last value.
 */
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "tween/prepared_start.h"
#include "tween/stage_coordinates.h"
#include "tween/transition.h"

namespace {

using Engine::Rx::ObserverPtr;
using Engine::Rx::Detail::OperatorSink;

// Default-seeded on first use, so without SeedRandom each run draws the same sequence. All random
// streams draw from it, so the order of their first values decides which numbers each one gets.
std::mt19937& RandomEngine() {
  static std::mt19937 engine;
  return engine;
}

// Uniform in [-bound, bound], from the engine's raw output so every platform draws the same.
float RandomWithin(float bound) {
  const float magnitude = std::fabs(bound);
  // The engine's smallest output is 0, so unit runs from 0 to 1 with both ends included. For a
  // bound of 10 or -10, a unit of 0.25 gives -10 + 20 * 0.25 = -5.
  const double unit = static_cast<double>(RandomEngine()()) / static_cast<double>(std::mt19937::max());
  return static_cast<float>(-magnitude + 2.0 * magnitude * unit);
}

// Shared by every subscription of one To stream, so that a repeated stream keeps one start state
// and one set of random bounds.
struct ToState {
  Engine::CheckedPtr<Transition::ITransitionController> target;
  ADV::Stage::PreparedStart start;
  Transition::Control to;
  // The move as first given. A random pick overwrites to.position, so without this copy a second
  // subscription would draw within the first one's pick.
  Engine::Vector2 bounds;
  bool backto;
  bool random;

  void Apply(float ease) const {
    if (Transition::ITransitionController* live = target.Get()) start.ApplyTo(*live, to, ease);
  }
};

class ToSink final : public OperatorSink<float, float> {
 public:
  ToSink(ObserverPtr<float> downstream, std::shared_ptr<ToState> state)
      : OperatorSink(std::move(downstream)), state_(std::move(state)) {}

  void OnNext(const float& ease) override {
    if (IsDisposed()) return;
    // Drawn once per subscription, at its first value; a new draw at each value would make the
    // target jump about instead of easing along one path.
    if (isFirst_ && state_->random) {
      state_->to.position.x = RandomWithin(state_->bounds.x);
      state_->to.position.y = RandomWithin(state_->bounds.y);
    }
    isFirst_ = false;
    state_->Apply(ease);
    Emit(ease);
  }

 private:
  // With backto the target returns to its start state; otherwise it gets the full change, even if
  // the last value fell short of 1.
  void Ending() override { state_->Apply(state_->backto ? 0.0f : 1.0f); }

  std::shared_ptr<ToState> state_;
  bool isFirst_ = true;
};

using GraphicList = std::vector<Engine::CheckedPtr<Engine::IGraphic>>;

void ForEachEnabled(const GraphicList& graphics, auto&& action) {
  for (const Engine::CheckedPtr<Engine::IGraphic>& graphic : graphics) {
    // Checked again at each value, so a graphic disabled during a fade is left alone from then on.
    if (Engine::IGraphic* live = graphic.Get(); live != nullptr && live->Enabled()) action(*live);
  }
}

void SetAlpha(Engine::IGraphic& graphic, float alpha) { graphic.Color(graphic.Color().WithAlpha(alpha)); }

class FadeSink final : public OperatorSink<float, float> {
 public:
  FadeSink(ObserverPtr<float> downstream, std::shared_ptr<const GraphicList> graphics, bool fadingIn)
      : OperatorSink(std::move(downstream)), graphics_(std::move(graphics)), fadingIn_(fadingIn) {}

  void OnNext(const float& value) override {
    if (IsDisposed()) return;
    // A value of 0.25 gives alpha 0.25 when showing and 0.75 when hiding.
    const float alpha = fadingIn_ ? value : 1.0f - value;
    ForEachEnabled(*graphics_, [alpha](Engine::IGraphic& graphic) { SetAlpha(graphic, alpha); });
    Emit(value);
  }

 private:
  void Ending() override {
    ForEachEnabled(*graphics_, [this](Engine::IGraphic& graphic) {
      // Nothing in a fade enables a graphic, so one hidden here must be enabled elsewhere before
      // Show affects it.
      if (!fadingIn_) graphic.Enabled(false);
      SetAlpha(graphic, fadingIn_ ? 1.0f : 0.0f);
    });
  }

  std::shared_ptr<const GraphicList> graphics_;
  bool fadingIn_;
};

Transition::Progress Fade(const Transition::Progress& progress, std::span<Engine::IGraphic* const> graphics,
                          bool fadingIn) {
  auto list = std::make_shared<GraphicList>();
  for (Engine::IGraphic* graphic : graphics) {
    // Null entries are dropped here, and the token lets later values skip a graphic that has been
    // destroyed.
    if (graphic != nullptr) list->emplace_back(graphic, graphic->AliveToken());
  }
  // Happens when the operator is built, before any subscription, so the graphics are already clear
  // while they wait for the first value.
  if (fadingIn) ForEachEnabled(*list, [](Engine::IGraphic& graphic) { SetAlpha(graphic, 0.0f); });
  std::shared_ptr<const GraphicList> shared = std::move(list);
  return Engine::Rx::Detail::MakeOperator<float>(progress, [shared, fadingIn](const ObserverPtr<float>& observer) {
    return std::make_shared<FadeSink>(observer, shared, fadingIn);
  });
}

Transition::Control Capture(Transition::ITransitionController& target, const Transition::Control& to) {
  Engine::IStageTransform& transform = target.transform();
  Transition::Control start;
  start.position = transform.LocalPosition();
  start.z = ADV::Stage::StageCoordinates::DepthOf(transform.LocalScale());
  start.rotation = target.Rotate().z;
  start.alpha = target.Alpha();
  // Size is not read from the target; it is carried over from the description.
  start.size = to.size;
  return start;
}

}  // namespace

// Without an original, the start is read from the target during this call. A stream built early
// keeps that start even if the target moves before the stream is subscribed.
Transition::Progress Transition::To(const Progress& progress, ITransitionController& target, const Control& to,
                                    Engine::Vector2 anchor, bool backto, bool random,
                                    const std::optional<Control>& original) {
  // The description is copied: the stream may outlive the caller's record, and the random pick
  // of one subscription must not leak into a record the caller reuses.
  auto state = std::make_shared<ToState>(ToState{
      Engine::CheckedPtr<ITransitionController>(&target, target.AliveToken()),
      ADV::Stage::PreparedStart(original ? *original : Capture(target, to), anchor), to,
      Engine::Vector2{to.position.x, to.position.y}, backto, random});
  return Engine::Rx::Detail::MakeOperator<float>(progress, [state](const ObserverPtr<float>& observer) {
    return std::make_shared<ToSink>(observer, state);
  });
}

Transition::Progress Transition::Show(const Progress& progress, std::span<Engine::IGraphic* const> graphics) {
  return Fade(progress, graphics, true);
}

Transition::Progress Transition::Show(const Progress& progress, Engine::IGraphic& graphic) {
  // Fade copies the pointers out of the span before it returns, so a local array is enough.
  Engine::IGraphic* one[] = {&graphic};
  return Fade(progress, one, true);
}

Transition::Progress Transition::Hide(const Progress& progress, std::span<Engine::IGraphic* const> graphics) {
  return Fade(progress, graphics, false);
}

Transition::Progress Transition::Hide(const Progress& progress, Engine::IGraphic& graphic) {
  Engine::IGraphic* one[] = {&graphic};
  return Fade(progress, one, false);
}

// Restarts the sequence for all random streams, including those already built that have not yet
// drawn.
void Transition::SeedRandom(std::uint32_t seed) { RandomEngine().seed(seed); }

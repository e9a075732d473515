/*
 * Turns one strength value into a look over the stage: the colour modes drive the film image's
 * alpha, the others write parameters to the shared stage materials. SetFilm, Erase and Flash start
 * tweens whose values all pass through Time, which acts by the current Mode. One subscription
 * holds the running fade and another a flash's repeats; each new effect drops both before its own
 * begins.
 */
#include "stage/film_controller.h"

#include <cmath>
#include <utility>

#include "engine/render/renderer.h"
#include "engine/rx/frame_sources.h"
#include "stage/stage_shaders.h"
#include "tween/transition.h"

namespace ADV::Stage {

namespace {

Engine::UI::RawImage& FilmImage(Engine::UI::Node& node) {
  if (auto* image = node.GetComponent<Engine::UI::RawImage>()) return *image;
  return node.AddComponent<Engine::UI::RawImage>();
}

float SafeSeconds(float seconds) { return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f; }

}  // namespace

// The context's loop must not be null, and context_ must stay declared before host_, which is
// built from it.
FilmController::FilmController(Engine::UI::Node& film, StageContext context)
    : context_(std::move(context)), node_(film), image_(FilmImage(film)), host_(*context_.loop) {
  image_.RaycastTarget(false);
  image_.Enabled(false);
}

// Tweens and timer call back into this object, so they are stopped before anything is released.
FilmController::~FilmController() {
  host_.Destroy();
  ticks_.Dispose();
  if (context_.renderer == nullptr) return;
  if (!normalMaterial_.IsDefault()) context_.renderer->DestroyMaterial(normalMaterial_);
  if (!addMaterial_.IsDefault()) context_.renderer->DestroyMaterial(addMaterial_);
}

// Most games never show a film: its programs are built when one first shows, not with the stage.
Engine::Render::MaterialId FilmController::MaterialFor(FilmMode mode) {
  if (context_.renderer == nullptr) return {};
  Engine::Render::MaterialId& material = mode == FilmMode::Add ? addMaterial_ : normalMaterial_;
  if (material.IsDefault()) {
    material = mode == FilmMode::Add ? context_.renderer->CreateMaterial("additive film", Shaders::kFilmAdd)
                                     : context_.renderer->CreateMaterial("film", Shaders::kFilmNormal);
  }
  return material;
}

void FilmController::Time(float t) {
  if (!std::isfinite(t)) t = 0.0f;
  time_ = t;
  switch (Mode) {
    case FilmMode::Normal:
    case FilmMode::Add:
      // Until a film picks its blend, the image shows with the normal one.
      if (t != 0.0f && image_.Material().IsDefault()) image_.Material(MaterialFor(FilmMode::Normal));
      image_.Enabled(t != 0.0f);
      image_.Color(image_.Color().WithAlpha(t));
      // Clears a grey or inverted look left by an earlier mode.
      WriteLooks(0.0f, 0.0f);
      break;
    case FilmMode::Monochrome:
      WriteLooks(t, 0.0f);
      image_.Enabled(false);
      break;
    case FilmMode::Negative:
      WriteLooks(0.0f, t);
      image_.Enabled(false);
      break;
  }
}

// The values are written even when unchanged, so a material that joined the list since the last
// call takes them too; only the repaint depends on a change.
void FilmController::WriteLooks(float gray, float negative) {
  const bool changed = gray != gray_ || negative != negative_;
  gray_ = gray;
  negative_ = negative;
  if (context_.renderer != nullptr && context_.materials != nullptr) {
    for (const Engine::Render::MaterialId material : *context_.materials) {
      context_.renderer->SetFloat(material, "_gray", gray);
      context_.renderer->SetFloat(material, "_negative", negative);
    }
  }
  // Only parameters changed, which the canvas cannot see: the whole stage is drawn again.
  if (changed) (node_.Parent() != nullptr ? *node_.Parent() : node_).Repaint();
}

void FilmController::SetMaterial(FilmMode mode) {
  if (mode == FilmMode::Add || mode == FilmMode::Normal) image_.Material(MaterialFor(mode));
}

Engine::Rx::Subscription FilmController::SetFilm(Engine::Color color, float duration, FilmMode mode, Next onNext) {
  ticks_.Dispose();
  SetMaterial(mode);
  Mode = mode;
  image_.Color(color);
  // Time reads Mode and overwrites the colour's alpha, so both are set first: a Normal film given
  // with alpha 0.5 starts at 0 and still ends at 1.
  Time(0.0f);
  Fade(duration, true, std::move(onNext));
  return fade_;
}

Engine::Rx::Subscription FilmController::Erase(float duration, Next onNext) {
  ticks_.Dispose();
  Fade(duration, false, std::move(onNext));
  return fade_;
}

// Fading out mirrors the tween: a value of 0.25 gives a strength of 0.75. The exact end strength
// is written before onNext, so a film that onNext starts is not overwritten.
void FilmController::Fade(float duration, bool in, Next onNext) {
  fade_.Dispose();
  fade_ = Transition::Tween(host_, SafeSeconds(duration), Transition::EaseType::SIGMOID)
              .Subscribe([this, in](float v) { Time(in ? v : 1.0f - v); },
                         [this, in, onNext = std::move(onNext)] {
                           Time(in ? 1.0f : 0.0f);
                           if (onNext) onNext();
                         });
}

void FilmController::Flash(int repeatCount, float interval, Engine::Color color, FilmMode mode, Next onNext) {
  ticks_.Dispose();
  SetMaterial(mode);
  Mode = mode;
  image_.Color(color);
  flashInterval_ = SafeSeconds(interval);
  // A count of 2 with an interval of 0.5 makes 3 flashes, at 0, 0.5 and 1 second, with onNext at
  // 1; a negative count flashes once, like 0.
  const int ticks = repeatCount < 0 ? 1 : repeatCount + 1;
  FlashTick();
  if (ticks == 1) {
    Time(0.0f);
    if (onNext) onNext();
    return;
  }
  auto remaining = std::make_shared<int>(ticks - 1);
  ticks_ = Engine::Rx::Timer(*context_.loop, flashInterval_, flashInterval_)
               .Take(ticks - 1)
               .Subscribe([this, remaining, onNext](const std::int64_t&) {
                 FlashTick();
                 if (--*remaining > 0) return;
                 Time(0.0f);
                 if (onNext) onNext();
               });
}

// Dropping the earlier fade first keeps its last values from dimming the new flash.
void FilmController::FlashTick() {
  fade_.Dispose();
  fade_ = Transition::Tween(host_, flashInterval_, Transition::EaseType::SIGMOID)
              .Subscribe([this](float v) { Time(1.0f - v); }, [this] { Time(0.0f); });
}

}  // namespace ADV::Stage

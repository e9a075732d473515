// Full-screen looks over the stage: a flat colour film (blended or added), and the monochrome
// and negative looks that every stage material (background and sprites) takes. Flashes are
// the film jumping to full strength and fading out, repeated.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/color.h"
#include "engine/rx/subscription.h"
#include "engine/ui/node.h"
#include "engine/ui/raw_image.h"
#include "stage/stage_context.h"
#include "tween/tween_host.h"

namespace ADV::Stage {

class FilmController {
 public:
  using Next = std::function<void()>;

  enum class FilmMode : std::int32_t {
    Normal = 0,      // the colour drawn over the stage with alpha t
    Add = 1,         // the colour times t added to the stage
    Monochrome = 2,  // every stage material greyed by t
    Negative = 3,    // every stage material inverted by t
  };

  // `film` carries (or is given) the full-stage RawImage; its parent is repainted when only
  // material parameters change.
  FilmController(Engine::UI::Node& film, StageContext context);
  ~FilmController();
  FilmController(const FilmController&) = delete;
  FilmController& operator=(const FilmController&) = delete;

  // The film's strength in 0..1, applied by the current mode.
  float Time() const { return time_; }
  void Time(float t);
  // Add and Normal pick the film image's material; the looks leave it.
  void SetMaterial(FilmMode mode);

  // Fades a film in over `duration` seconds; `onNext` when it is whole.
  Engine::Rx::Subscription SetFilm(Engine::Color color, float duration, FilmMode mode, Next onNext);
  // Fades the current film out.
  Engine::Rx::Subscription Erase(float duration, Next onNext);
  // repeatCount + 1 flashes `interval` seconds apart; `onNext` at the last one, whose fade runs on.
  void Flash(int repeatCount, float interval, Engine::Color color, FilmMode mode, Next onNext);

  FilmMode Mode = FilmMode::Normal;
  Engine::UI::RawImage& image() const { return image_; }
  Engine::Render::MaterialId NormalMaterial() const { return normalMaterial_; }
  Engine::Render::MaterialId AddMaterial() const { return addMaterial_; }
  // The "_gray" and "_negative" last written to the stage materials.
  float Gray() const { return gray_; }
  float Negative() const { return negative_; }

 private:
  Engine::Render::MaterialId MaterialFor(FilmMode mode);
  void WriteLooks(float gray, float negative);
  void Fade(float duration, bool in, Next onNext);
  void FlashTick();

  StageContext context_;
  Engine::UI::Node& node_;
  Engine::UI::RawImage& image_;
  Engine::Render::MaterialId normalMaterial_;
  Engine::Render::MaterialId addMaterial_;
  float time_ = 0.0f;
  float gray_ = 0.0f;
  float negative_ = 0.0f;
  float flashInterval_ = 0.0f;
  Engine::Rx::Subscription fade_;
  Engine::Rx::Subscription ticks_;
  TweenHost host_;
};

}  // namespace ADV::Stage

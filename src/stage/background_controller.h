// The background behind the character sprites and every change of it. A change is a screen
// capture transition: the frame on screen is captured, laid over the stage as an overlay, the
// stage below is changed (new picture, sprites cleared for a new scene), and the overlay is cut
// away through a mask. It also shakes the stage: a copy of the background on a wrapper moves,
// and the sprite layer follows the wrapper.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/liveness.h"
#include "engine/rx/subscription.h"
#include "engine/ui/node.h"
#include "engine/ui/raw_image.h"
#include "stage/mask_image.h"
#include "stage/stage_context.h"
#include "tween/transition.h"
#include "tween/transition_controller.h"
#include "tween/tween_host.h"

namespace ADV::Stage {

class BackgroundController final : public Transition::ITransitionController {
 public:
  using Next = std::function<void()>;

  // The stage's nodes this controller works on; all belong to one tree and outlive it.
  struct Parts {
    Engine::UI::Node* background = nullptr;  // carries the RawImage of the picture
    Engine::UI::Node* quake = nullptr;       // the shake wrapper, with a RawImage
    Engine::UI::Node* bustshots = nullptr;   // the sprite layer
    Engine::UI::Node* overlay = nullptr;     // the transition overlay (a MaskImage is added)
  };

  BackgroundController(const Parts& parts, StageContext context);
  ~BackgroundController() override;
  BackgroundController(const BackgroundController&) = delete;
  BackgroundController& operator=(const BackgroundController&) = delete;

  float Alpha() const override;
  void Alpha(float value) override;
  Engine::IStageTransform& transform() override { return background_.Transform(); }
  Engine::Vector3 Rotate() const override { return rotate_; }
  void Rotate(Engine::Vector3 value) override;
  Engine::LivenessToken AliveToken() const override { return liveness_.Token(); }

  // The stage as after a load: no sprites, no picture, opaque black, no shake.
  void Init();
  // A transition to the picture `filename` (or the colour it names); `onNext` when it is over.
  Engine::Rx::Subscription Show(const std::string& filename, const std::optional<std::string>& mask,
                                float duration, Next onNext, bool changeScene);
  // A transition to an empty black background.
  Engine::Rx::Subscription Erase(const std::optional<std::string>& mask, float duration, Next onNext,
                                 bool changeScene);
  // The screen two end-of-frame points from now, as a new texture (invalid when nothing is drawn).
  void CaptureScreen(std::function<void(Engine::UI::TextureRef)> callback);

  // A shake of the background and the sprite layer; endless ones call `onNext` at once.
  Engine::Rx::Subscription Quake(int level, int vector, float duration, bool isEndless, Next onNext);
  void QuakeStop();

  // The mid-point of the background's anchor box.
  Engine::Vector2 GetAnchor() const;
  // The size that makes a picture of `width` x `height` pixels cover the 1280 x 720 stage.
  static Engine::Vector2 CoverSize(int width, int height);

  // Removes every character sprite at once (a new scene, a reset).
  std::function<void()> clearSprites;

  // The picture or colour name shown; empty after Erase and Init.
  const std::string& BackgroundName() const { return name_; }
  // The colour filling the stage when the name was taken as a colour.
  const std::optional<Engine::Color>& FillColor() const { return fillColor_; }
  Engine::UI::RawImage& image() const { return image_; }
  MaskImage& overlay() const { return overlay_; }
  TransitionController& quake() const { return *quake_; }
  Engine::UI::RectTransform& Bustshots() const { return bustshots_.Transform(); }
  Engine::Render::MaterialId StageMaterial() const { return material_; }
  // Transitions started and not yet finished.
  bool InTransition() const { return transitions_ > 0; }

 private:
  class Run;
  using Change = std::function<void()>;

  Engine::Rx::Subscription StartTransition(const std::optional<std::string>& mask, float duration, Next onNext,
                                           Change change, bool stopQuakeAtEnd);
  void OnCaptured(const std::shared_ptr<Run>& run, Engine::UI::TextureRef capture,
                  const std::optional<std::string>& mask, float duration, Next onNext, const Change& change,
                  bool stopQuakeAtEnd);
  void ShowPicture(const std::string& filename);
  void ShowNothing();
  std::optional<Engine::UI::TextureRef> LoadMask(const std::optional<std::string>& mask);
  void AdoptCapture(Engine::UI::TextureRef capture);
  void DropColorTexture();
  // The wrapper takes the background's place, size and picture and shows it.
  void CoverWithWrapper();
  void ResetShakePlacement();
  void FollowShake();
  void ClearSprites();

  StageContext context_;
  Engine::UI::Node& background_;
  Engine::UI::Node& quakeNode_;
  Engine::UI::Node& bustshots_;
  Engine::UI::RawImage& image_;
  Engine::UI::RawImage& quakeImage_;
  MaskImage& overlay_;
  std::unique_ptr<TransitionController> quake_;
  std::unique_ptr<IScreenCapture> ownCapture_;
  Engine::Render::MaterialId material_;
  Engine::Render::TextureId captureTexture_;
  Engine::Render::TextureId colorTexture_;
  std::string name_;
  std::optional<Engine::Color> fillColor_;
  Engine::Vector3 rotate_{};
  int transitions_ = 0;
  Engine::UpdateHandle follow_;
  Engine::Liveness liveness_;
  TweenHost host_;
};

}  // namespace ADV::Stage

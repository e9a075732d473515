// One character sprite on the stage: up to three stacked texture layers (body, then expression
// parts over it) that cross-fade, entering and leaving with a fade and a move, placed by script
// coordinates with depth perspective, and its motions (routes, float, hop, shake, scroll, frame
// animations, timed layer changes). It keeps the end state of every motion, so that cutting one
// short leaves the sprite where it was going; floats and shakes move the wrapper around it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/liveness.h"
#include "engine/rx/observable.h"
#include "engine/rx/subscription.h"
#include "engine/ui/node.h"
#include "engine/ui/raw_image.h"
#include "stage/bustshot_resources.h"
#include "stage/stage_context.h"
#include "tween/transition.h"
#include "tween/transition_controller.h"
#include "tween/tween_host.h"

namespace ADV::Stage {

class BustshotController final : public Transition::ITransitionController {
 public:
  using Next = std::function<void()>;
  using Names = std::vector<std::string>;
  using Handle = Engine::Rx::Subscription;

  struct Environment {
    StageContext context;
    BustshotResources resources;
    float assetScale = 1.0f;
    // Re-sorts the drawing order of all sprites after an `order` change.
    std::function<void()> sort;
  };

  // Start and change of a show or erase, in script units (Y downwards), with the flags saying
  // which start values are applied.
  struct Placement {
    int ix = 0, iy = 0, iz = 0;
    int dx = 0, dy = 0, dz = 0;
    int ox = 0, oy = 0;
    float rotation = 0.0f;
    bool isSetX = false, isSetY = false, isSetZ = false;
    bool isSetPivotX = false, isSetPivotY = false;
  };

  // `node` carries the sprite's RawImage (added when missing); `parent` wraps it. Both outlive
  // this object. The sprite starts hidden.
  BustshotController(Engine::UI::Node& node, TransitionController& parent, Environment environment);
  ~BustshotController() override;
  BustshotController(const BustshotController&) = delete;
  BustshotController& operator=(const BustshotController&) = delete;

  // ITransitionController
  float Alpha() const override;
  void Alpha(float value) override;
  Engine::IStageTransform& transform() override { return node_.Transform(); }
  Engine::Vector3 Rotate() const override { return rotate_; }
  void Rotate(Engine::Vector3 value) override;
  Engine::LivenessToken AliveToken() const override { return liveness_.Token(); }

  // A message starts pending deferred shows; moving on ends layer changes.
  void OnMessageShow();
  void OnMessageNext();

  // Layers and cross-fade.
  void SetTexture(std::optional<Engine::UI::TextureRef> tex, int i, float duration);
  void CrossFade(float duration);
  void SetLayers(const std::optional<Names>& filenames, float duration, int patternNum, int patternCount);
  std::vector<std::string> ExtractDepends(int index) const;
  void ClearLayer();
  void ClearNamespaces();
  Engine::Vector2 GetImageSize(int index, const std::string& filename, int patternNum, int patternCount) const;

  // Entering, moving, leaving.
  Handle Show(const std::optional<Names>& filenames, const Placement& at, float duration, bool isAsync, Next onNext,
              int order, float alpha);
  Handle Erase(const Placement& at, float duration, bool isAsync, Next onNext, int order);
  Handle Erase(int x, int y, float duration, float rotation, bool isAsync, int order, Next onNext);
  Handle Active(bool isScene);
  void Hide(bool save);

  void SaveState();
  void SaveState(const Transition::Control& route);
  void SaveState(const std::vector<Transition::Control>& routes);
  void LoadState();
  void StopEvent(bool load);
  void LastEventSkip();
  bool MovingByLastEvent() const { return !lastEvent.IsEmpty(); }
  bool MovingByMovementEvent() const { return !movementEvent.IsEmpty(); }

  // Motions.
  void StartMovement(std::vector<Transition::Control> routes, std::vector<float> controlDurations, Next onNext);
  void Float(int initSpeed, int vector, Engine::Vector3 vec, float duration);
  void StopFloat();
  Handle Jump(int x, int y, float duration, bool isAsync, int order, Next onNext);
  Handle Quake(int level, int vector, float duration, bool isEndless, Next onNext);
  void StopQuake();
  void ResetParent();
  Handle ScrollSpriteContinuously(int vector);
  void SetAnimationSprite(const std::string& filename, int x, int y, int ox, int oy, int interval, int patternCount);
  void SetAnimation(const std::string& directory, float duration);
  void StartAnimation(bool loopPlay);
  void StopAnimation();
  Handle ChangeLayersAtIntervals(std::vector<Names> filenamelist, float duration, std::vector<float> intervallist,
                                 bool isSkip);

  // Placement from script coordinates.
  float CalcPositionX(int x, int z) const;
  float CalcPositionY(int y, int z) const;
  float CalcPivotX(int ox) const;
  float CalcPivotY(int oy) const;
  void SetScale(int z);
  void SetRotation(float r);
  void SetPivotX(int ox);
  void SetPivotY(int oy);
  void SetPositionX(int x, int z);
  void SetPositionY(int y, int z);
  int GetPositionX() const;
  int GetPositionY() const;
  int PosX() const;
  void PosX(int value);
  int PosY() const;
  void PosY(int value);
  int GetWidth() const;
  int GetHeight() const;
  Engine::Vector2 GetSize() const;
  int SavedDepth() const;
  Engine::Vector2 RestingPivot() const;

  // Active and enabled: drawn and animating.
  bool IsVisible() const;
  void SetObjectActive(bool active);
  bool IsEnabled() const { return host_.IsEnabled(); }
  Engine::UI::Node& Node() const { return node_; }
  Engine::UI::RawImage& Image() const { return image_; }
  TransitionController& Parent() const { return parent_; }
  Engine::Render::MaterialId Material() const { return material_; }
  // The texture of a layer and the name it was set by.
  const std::optional<Engine::UI::TextureRef>& LayerTexture(int i) const { return Textures[static_cast<std::size_t>(i)]; }
  const std::string& LayerName(int i) const { return textureNames_[static_cast<std::size_t>(i)]; }
  const std::string& Prefix(int i) const { return prefixes[static_cast<std::size_t>(i)]; }
  bool CrossFading() const { return !_crossFadeObservable.IsEmpty(); }
  int AnimationFrameCount() const { return static_cast<int>(animations.size()); }

  std::int32_t order = 0;
  bool isAsync = false;
  bool isShowing = false;
  bool isSprite = false;
  std::int32_t animationCount = 0;
  float animationDuration = 0.06666667f;
  bool isAnimationPlaying = false;
  bool isTextureAnimationPlaying = false;
  bool isFloat = false;
  bool isQuake = false;
  bool showAsyncWithScene = false;
  bool canChangeFaceAtIntervals = false;
  Handle movementEvent, lastEvent, scrollEvent, changeLayersEvent, animationEvent;
  Engine::Vector2 lastPivot{0.5f, 0.0f};
  Engine::Vector3 lastPosition{};
  Engine::Vector3 lastScale{1.0f, 1.0f, 0.0f};
  Engine::Vector3 lastRotation{};
  std::optional<Transition::Progress> showEvent;

 private:
  void SetParam(std::string_view name, float value) const;
  void SetParam(std::string_view name, Engine::Render::Vector4 value) const;
  void SetParamTexture(std::string_view name, const std::optional<Engine::UI::TextureRef>& tex) const;
  void FinishCrossFade();
  void SortAfterOrder(int newOrder);
  bool EraseAtOnce(float duration, int newOrder, const Next& onNext);
  Transition::Control StartState() const;
  Transition::Progress ShowRoutine(const std::optional<Names>& filenames, const Placement& at, float duration,
                                   float alpha, int newOrder, bool wasVisible);
  Transition::Progress PlacedTween(const Placement& at, float duration, Transition::Control to);
  Handle Finish(Transition::Progress stream, bool isAsync, Next end, Next onNext);
  bool EmptyFirstName(const Names& names) const;
  void ShowFrame(int index);
  int SkipValue() const;

  Engine::UI::Node& node_;
  Engine::UI::RawImage& image_;
  TransitionController& parent_;
  Environment env_;
  Engine::Render::MaterialId material_;
  std::array<std::optional<Engine::UI::TextureRef>, 3> Textures;
  std::array<std::string, 3> textureNames_;
  std::array<std::string, 3> prefixes;
  Handle _crossFadeObservable;
  Engine::Vector3 rotate_{};
  std::vector<Engine::UI::TextureRef> animations;
  Engine::Liveness liveness_;
  TweenHost host_;
};

}  // namespace ADV::Stage

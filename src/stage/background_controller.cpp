/*
 * Changes the stage's background underneath a picture of the stage as it was. Show and Erase wrap
 * their change in a function and give it to StartTransition, which first asks for a screen
 * capture. When that arrives, OnCaptured lays it over the stage, applies the change below and lets
 * a tween wipe the overlay away before calling onNext. The subscription returned to the caller
 * cancels the run, even while the capture is still pending. The material, the adopted capture and
 * the solid colour texture belong to this class and are destroyed by it.
 */
#include "stage/background_controller.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/html_color.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/rx/disposable.h"
#include "stage/frame_end_capture.h"
#include "stage/stage_shaders.h"

namespace ADV::Stage {

namespace {

constexpr Engine::Color kOpaqueWhite{1, 1, 1, 1};
constexpr Engine::Color kOpaqueBlack{0, 0, 0, 1};

// The controller keeps references to these components, so a missing one is logged and added
// instead of being left null.
template <class T>
T& RequireComponent(Engine::UI::Node& node) {
  if (T* component = node.GetComponent<T>()) return *component;
  Engine::Log::Error("the stage's node '" + node.Path() + "' lacks the picture it needs; one is added");
  return node.AddComponent<T>();
}

// A newly added overlay starts disabled, since it has nothing to show until a capture arrives.
MaskImage& OverlayOn(Engine::UI::Node& node, Engine::Render::IRenderer* renderer) {
  if (MaskImage* existing = node.GetComponent<MaskImage>()) return *existing;
  MaskImage& overlay = node.AddComponent<MaskImage>(renderer);
  overlay.Enabled(false);
  return overlay;
}

// Negative, infinite and NaN durations all become 0: the comparison alone would let infinity
// through.
float SafeDuration(float seconds) { return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f; }

}  // namespace

// One transition: the capture may arrive after it was cancelled, and then changes nothing.
class BackgroundController::Run final : public Engine::Rx::Disposable {
 public:
  bool Cancelled() const { return IsDisposed(); }
  Engine::Rx::Subscription tween;

 private:
  // Before the capture arrives there is no tween to stop; the disposed state alone then tells
  // OnCaptured to drop the run.
  void OnDispose() override { tween.Dispose(); }
};

BackgroundController::BackgroundController(const Parts& parts, StageContext context)
    : context_(std::move(context)),
      background_(*parts.background),
      quakeNode_(*parts.quake),
      bustshots_(*parts.bustshots),
      image_(RequireComponent<Engine::UI::RawImage>(*parts.background)),
      quakeImage_(RequireComponent<Engine::UI::RawImage>(*parts.quake)),
      overlay_(OverlayOn(*parts.overlay, context_.renderer)),
      host_(*context_.loop) {
  image_.RaycastTarget(false);
  quakeImage_.RaycastTarget(false);
  quakeImage_.Enabled(false);
  quake_ = std::make_unique<TransitionController>(quakeNode_.Transform(), quakeImage_);
  // Without a capture from the context the controller makes its own and puts it in the context, so
  // CaptureScreen has one path for both cases.
  if (context_.capture == nullptr) {
    ownCapture_ = std::make_unique<FrameEndCapture>(*context_.loop);
    context_.capture = ownCapture_.get();
  }
  if (context_.renderer != nullptr) {
    material_ = context_.renderer->CreateMaterial("stage", Shaders::kStage);
    context_.renderer->SetFloat(material_, "time", 1.0f);
    image_.Material(material_);
    quakeImage_.Material(material_);
    // The list is shared through the context, so the destructor has to take this material out
    // again.
    if (context_.materials != nullptr) context_.materials->push_back(material_);
  }
  follow_ = context_.loop->AddLateUpdate([this] { FollowShake(); });
}

BackgroundController::~BackgroundController() {
  // Tweens, shake and late update are shut down before the textures and the material they work
  // with are destroyed.
  host_.Destroy();
  quake_.reset();
  follow_ = {};
  if (context_.renderer == nullptr) return;
  // Removed from the shared list before it is destroyed, so that the list holds no dead id.
  if (context_.materials != nullptr) std::erase(*context_.materials, material_);
  context_.renderer->DestroyMaterial(material_);
  if (captureTexture_.Valid()) context_.renderer->DestroyTexture(captureTexture_);
  if (colorTexture_.Valid()) context_.renderer->DestroyTexture(colorTexture_);
}

float BackgroundController::Alpha() const { return image_.Color().a; }

void BackgroundController::Alpha(float value) { image_.Color(image_.Color().WithAlpha(value)); }

void BackgroundController::Rotate(Engine::Vector3 value) {
  rotate_ = value;
  background_.Transform().LocalEulerAngles(value);
}

// The midpoint of the anchor range: a minimum of 0 and a maximum of 1 give 0.5.
Engine::Vector2 BackgroundController::GetAnchor() const {
  const auto& t = background_.Transform();
  return {(t.AnchorMin().x + t.AnchorMax().x) / 2, (t.AnchorMin().y + t.AnchorMax().y) / 2};
}

// Fits a picture to the 1280 by 720 stage with its proportions kept. A 1600x720 picture compares
// 80 with 100 and keeps height 720 at width 1600; 1024x768 compares 85 with 64 and becomes
// 1280x960. A size of zero or less gives the plain stage size.
Engine::Vector2 BackgroundController::CoverSize(int width, int height) {
  if (width <= 0 || height <= 0) return {1280.0f, 720.0f};
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  if (height / 9 < width / 16) return {w * 720.0f / h, 720.0f};
  return {1280.0f, h * 1280.0f / w};
}

void BackgroundController::Init() {
  ClearSprites();
  ShowNothing();
  QuakeStop();
}

Engine::Rx::Subscription BackgroundController::Show(const std::string& filename, const std::optional<std::string>& mask,
                                                    float duration, Next onNext, bool changeScene) {
  // A shake ends at once here, before the capture is requested, whereas Erase passes true and lets
  // it run until the wipe is over.
  QuakeStop();
  // The change is only stored here; it must not run before the capture, or the old picture would
  // be lost to the wipe.
  return StartTransition(mask, duration, std::move(onNext), [this, filename, changeScene] {
    ShowPicture(filename);
    if (changeScene) ClearSprites();
  }, false);
}

Engine::Rx::Subscription BackgroundController::Erase(const std::optional<std::string>& mask, float duration, Next onNext,
                                                     bool changeScene) {
  return StartTransition(mask, duration, std::move(onNext), [this, changeScene] {
    ShowNothing();
    // A shake goes on until the wipe ends; its copy must show the black, not the old picture.
    if (quakeImage_.Enabled()) {
      quakeImage_.Texture(image_.Texture());
      quakeImage_.Color(image_.Color());
    }
    if (changeScene) ClearSprites();
  }, true);
}

void BackgroundController::CaptureScreen(std::function<void(Engine::UI::TextureRef)> callback) {
  context_.capture->Capture([this, alive = liveness_.Token(), callback = std::move(callback)](Engine::Render::TextureId id) {
    // The token is tested before any member is touched, because the callback can outlive the
    // controller.
    if (!alive.IsAlive()) return;  // the stage has gone; the renderer reclaims the texture with it
    Engine::UI::TextureRef capture{id, {1280, 720}};
    if (id.Valid() && context_.renderer != nullptr) capture.size = context_.renderer->Size(id);
    if (callback) callback(capture);
  });
}

Engine::Rx::Subscription BackgroundController::StartTransition(const std::optional<std::string>& mask, float duration,
                                                               Next onNext, Change change, bool stopQuakeAtEnd) {
  // Shared between the caller's subscription and the pending capture, so a late capture can still
  // ask whether it was cancelled.
  auto run = std::make_shared<Run>();
  ++transitions_;
  CaptureScreen([this, run, mask, duration, onNext = std::move(onNext), change = std::move(change),
                 stopQuakeAtEnd](Engine::UI::TextureRef capture) {
    OnCaptured(run, capture, mask, duration, onNext, change, stopQuakeAtEnd);
  });
  return Engine::Rx::Subscription(run);
}

void BackgroundController::OnCaptured(const std::shared_ptr<Run>& run, Engine::UI::TextureRef capture,
                                      const std::optional<std::string>& mask, float duration, Next onNext,
                                      const Change& change, bool stopQuakeAtEnd) {
  // A cancelled run has not adopted its capture, so the texture is destroyed right here and the
  // stage stays unchanged.
  if (run->Cancelled()) {
    --transitions_;
    if (capture.id.Valid() && context_.renderer != nullptr) context_.renderer->DestroyTexture(capture.id);
    return;
  }
  AdoptCapture(capture);
  overlay_.UpdateTexture(capture, LoadMask(mask));
  overlay_.Color(kOpaqueWhite);
  // At 1 the old picture covers the stage, so the change made next is hidden until the tween
  // starts to lower the value.
  overlay_.UpdateMaskCutout(1.0f);
  overlay_.Enabled(true);
  change();
  // The overlay lets go of the capture before AdoptCapture destroys it. onNext comes last, so a
  // transition it starts finds this one fully cleared away.
  auto finish = [this, onNext = std::move(onNext), stopQuakeAtEnd] {
    --transitions_;
    overlay_.UpdateMaskCutout(0.0f);
    overlay_.Enabled(false);
    // The picture of the stage before is a stage-sized texture that nothing shows any more.
    overlay_.UpdateTexture(Engine::UI::TextureRef{}, std::nullopt);
    AdoptCapture(Engine::UI::TextureRef{});
    if (stopQuakeAtEnd) QuakeStop();
    if (onNext) onNext();
  };
  // The cutout runs against the tween: at e = 0.25 it is 0.75, and at the end 0.
  run->tween = Transition::Tween(host_, SafeDuration(duration), Transition::EaseType::LINEAR)
                   .Subscribe([this](float e) {
                     if (overlay_.Enabled()) overlay_.UpdateMaskCutout(1.0f - e);
                   }, std::move(finish));
}

void BackgroundController::ShowPicture(const std::string& filename) {
  // A name in hex colour notation is never a file of the game's table.
  const bool hexColor = filename.starts_with('#');
  Engine::UI::TextureLookup lookup;
  // Names are tried as a picture first and then as a colour, with white as the last resort; a
  // leading # skips the picture lookup.
  if (!hexColor && context_.textures != nullptr) lookup = context_.textures->Find(filename);
  if (lookup.found) {
    DropColorTexture();
    fillColor_.reset();
    image_.Texture(lookup.texture);
    background_.Transform().Size(CoverSize(lookup.texture.size.width, lookup.texture.size.height));
  } else {
    std::optional<Engine::Color> color = Engine::HtmlColor::Parse(filename);
    if (!color) {
      // A name looked up as a picture has been told of as missing by the provider, with the names tried.
      if (hexColor || context_.textures == nullptr) {
        Engine::Log::Here(Engine::Log::Level::Warning, "background '" + filename + "' is neither a picture nor a colour; the stage is white");
      }
      color = kOpaqueWhite;
    }
    // The earlier solid texture must go before its id is overwritten, or nothing could destroy it
    // any more.
    DropColorTexture();
    fillColor_ = color;
    if (context_.renderer != nullptr) colorTexture_ = context_.renderer->CreateSolidTexture(*color);
    image_.Texture(Engine::UI::TextureRef{colorTexture_, {1280, 720}});
    background_.Transform().Size({1280.0f, 720.0f});
  }
  name_ = filename;
  // ShowNothing leaves the image black and Alpha may have changed its opacity, so both are reset
  // here.
  image_.Color(kOpaqueWhite);
  image_.Enabled(true);
}

// The black comes from the image's colour with an empty texture, so no solid texture is created
// for it.
void BackgroundController::ShowNothing() {
  DropColorTexture();
  fillColor_.reset();
  name_.clear();
  image_.Texture(Engine::UI::TextureRef{});
  image_.Color(kOpaqueBlack);
  image_.Enabled(true);
}

// An absent, empty or unknown mask gives no value, and the transition still runs; only the unknown
// one is logged.
std::optional<Engine::UI::TextureRef> BackgroundController::LoadMask(const std::optional<std::string>& mask) {
  if (!mask || mask->empty() || context_.textures == nullptr) return std::nullopt;
  const Engine::UI::TextureLookup lookup = context_.textures->Find(*mask);
  if (lookup.found) return lookup.texture;
  Engine::Log::Here(Engine::Log::Level::Warning, "mask '" + *mask + "' not found; every pixel of the transition goes at once");
  return std::nullopt;
}

void BackgroundController::AdoptCapture(Engine::UI::TextureRef capture) {
  // Adopting the same id again must not destroy it; an empty reference releases the capture held
  // so far.
  if (context_.renderer != nullptr && captureTexture_.Valid() && !(captureTexture_ == capture.id)) {
    context_.renderer->DestroyTexture(captureTexture_);
  }
  captureTexture_ = capture.id;
}

void BackgroundController::DropColorTexture() {
  if (context_.renderer != nullptr && colorTexture_.Valid()) context_.renderer->DestroyTexture(colorTexture_);
  // Cleared so that neither the destructor nor the next change destroys the same id twice.
  colorTexture_ = {};
}

void BackgroundController::ClearSprites() {
  if (clearSprites) clearSprites();
}

}  // namespace ADV::Stage

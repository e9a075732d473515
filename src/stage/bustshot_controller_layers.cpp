// The layers of a character sprite: textures by name, and the cross-fade from the previous ones.
#include <cmath>

#include "engine/core/log.h"
#include "stage/bustshot_controller.h"

namespace ADV::Stage {
namespace {

// The four lists are indexed by layer number 0 to 2, so they must stay in step with each other and
// with Textures.
constexpr std::array<std::string_view, 3> kTex = {"tex0", "tex1", "tex2"};
constexpr std::array<std::string_view, 3> kTexVisible = {"tex0visible", "tex1visible", "tex2visible"};
constexpr std::array<std::string_view, 3> kBack = {"texback0", "texback1", "texback2"};
constexpr std::array<std::string_view, 3> kBackVisible = {"texback0visible", "texback1visible", "texback2visible"};

// A zero on either side gives 1, so a first picture, whose former size is 0, neither divides by
// zero nor scales the cross-fade away. A width of 300 after one of 200 gives 1.5.
float Ratio(float now, float before) { return (now == 0.0f || before == 0.0f) ? 1.0f : now / before; }

// Round to nearest with halves to even, as the strip width is computed.
float RoundHalfEven(float value) { return std::nearbyint(value); }

}  // namespace

// Puts a new texture, or none, on layer i and fades to it from the one held before. An index
// outside 0..2 is ignored. Each call restarts the one fade shared by all layers.
void BustshotController::SetTexture(std::optional<Engine::UI::TextureRef> tex, int i, float duration) {
  if (i < 0 || i > 2) return;
  const auto index = static_cast<std::size_t>(i);
  // The old texture must go to the back slot before Textures[index] is overwritten below, or the
  // fade would start from the new picture.
  SetParamTexture(kBack[index], Textures[index]);
  SetParam(kBackVisible[index], Textures[index] ? 1.0f : 0.0f);
  if (i == 0) {
    image_.Texture(tex ? *tex : Engine::UI::TextureRef{});
  } else {
    SetParamTexture(kTex[index], tex);
  }
  SetParam(kTexVisible[index], tex ? 1.0f : 0.0f);
  Textures[index] = tex;
  CrossFade(duration);
}

// Replaces any running fade. The shader's "time" goes from 0 (old picture) to 1 (new picture).
void BustshotController::CrossFade(float duration) {
  _crossFadeObservable.Dispose();
  _crossFadeObservable = Handle();
  // The negated comparison also catches a NaN duration, so such a fade ends at once like one of
  // zero length.
  if (!(duration > 0.0f) || !std::isfinite(duration)) {
    FinishCrossFade();
    return;
  }
  SetParam("time", 0.0f);
  const Engine::LivenessToken alive = liveness_.Token();
  _crossFadeObservable = Transition::Tween(host_, duration, Transition::EaseType::SIGMOID)
                             .Subscribe([this](float t) { SetParam("time", t); },
                                        [this, alive] {
                                          if (!alive.IsAlive()) return;
                                          FinishCrossFade();
                                          _crossFadeObservable = Handle();
                                        });
}

// Makes the back slots equal to the present textures and resets the scale, so that the next fade
// starts from what is now on the stage.
void BustshotController::FinishCrossFade() {
  SetParam("time", 1.0f);
  for (std::size_t i = 0; i < 3; ++i) {
    SetParamTexture(kBack[i], Textures[i]);
    SetParam(kBackVisible[i], Textures[i] ? 1.0f : 0.0f);
  }
  SetParam("crossscale", Engine::Render::Vector4{1.0f, 1.0f, 0.0f, 0.0f});
}

void BustshotController::ClearNamespaces() { prefixes = {}; }

// Resets the image and the shader values but leaves Textures alone: SetTexture still needs the old
// textures there as the source of the fade. A caller that wants the sprite really empty, as Hide
// does, must clear Textures itself.
void BustshotController::ClearLayer() {
  Alpha(1.0f);
  SetParam("time", 1.0f);
  image_.Texture(Engine::UI::TextureRef{});
  for (std::size_t i = 0; i < 3; ++i) {
    // Layer 0 is the image's own texture, cleared above; the shader has no "tex0".
    if (i > 0) SetParamTexture(kTex[i], std::nullopt);
    SetParamTexture(kBack[i], std::nullopt);
    SetParam(kTexVisible[i], 0.0f);
    SetParam(kBackVisible[i], 0.0f);
  }
  transform().Size({0.0f, 0.0f});
  SetParam("crossscale", Engine::Render::Vector4{1.0f, 1.0f, 0.0f, 0.0f});
}

// Lists the prefixes of this layer and those below it, nearest first, leaving out empty ones. With
// prefixes "a", "" and "c", index 2 gives "c", "a". An index out of range gives an empty list.
std::vector<std::string> BustshotController::ExtractDepends(int index) const {
  std::vector<std::string> depends;
  if (index < 0 || index >= 3) return depends;
  for (int i = index; i >= 0; --i) {
    const std::string& prefix = prefixes[static_cast<std::size_t>(i)];
    if (!prefix.empty()) depends.push_back(prefix);
  }
  return depends;
}

// Without a list the present pictures stay; an empty name inside the list skips that layer.
// patternNum picks one frame of a horizontal strip of patternCount frames.
void BustshotController::SetLayers(const std::optional<Names>& filenames, float duration, int patternNum,
                                   int patternCount) {
  if (!filenames) return;
  if (patternCount < 1) {
    Engine::Log::Here(Engine::Log::Level::Warning, "sprite: a strip of " + std::to_string(patternCount) + " frames is drawn as one picture");
    patternCount = 1;
  }
  // Read before ClearLayer sets alpha to 1 and the size to 0; the old size is needed for
  // "crossscale" below.
  const float alpha = Alpha();
  const Engine::Vector2 size = transform().Size();
  const Engine::Vector2 pivot = transform().Pivot();
  // Names are resolved against the prefixes of this list only, so those of the former pictures
  // must be gone before the first lookup.
  ClearNamespaces();
  ClearLayer();
  // Only the layers of this list are named afterwards: the state dump reports these names.
  textureNames_ = {};
  for (std::size_t i = 0; i < filenames->size() && i < 3; ++i) {
    const std::string& name = (*filenames)[i];
    if (name.empty()) continue;
    const std::vector<std::string> depends = ExtractDepends(static_cast<int>(i));
    const ADV::Stage::LayerTexture found = env_.resources.Find(name, depends);
    // Kept even when no texture was found, so the layers above are looked up with it too.
    prefixes[i] = found.prefix;
    if (found.found) {
      SetTexture(found.texture, static_cast<int>(i), duration);
      textureNames_[i] = name;
    }
  }
  const float count = static_cast<float>(patternCount);
  // Frame 1 of 4 starts at u 0.25 and is 0.25 wide.
  image_.UVRect({static_cast<float>(patternNum) / count, 0.0f, 1.0f / count, 1.0f});
  if (!Textures[0] && !Textures[1] && !Textures[2]) return;
  // The frame width is rounded before the asset scale is applied: a strip 1001 wide with 2 frames
  // gives 500.5, which becomes 500.
  const Engine::Vector2 newSize{env_.assetScale * RoundHalfEven(static_cast<float>(GetWidth()) / count),
                                env_.assetScale * static_cast<float>(GetHeight())};
  transform().Size(newSize);
  SetParam("crossscale", Engine::Render::Vector4{Ratio(newSize.x, size.x), Ratio(newSize.y, size.y), 0.0f, 0.0f});
  SetParam("crosspivot", Engine::Render::Vector4{pivot.x, pivot.y, 0.0f, 0.0f});
  Alpha(alpha);
}

// Gives the size of one frame without the asset scale, or 1 by 1 when the texture is not found.
// The lookup uses the prefixes left by the last SetLayers, so the answer can change with the
// picture shown.
Engine::Vector2 BustshotController::GetImageSize(int index, const std::string& filename, int,
                                                 int patternCount) const {
  const ADV::Stage::LayerTexture found = env_.resources.Find(filename, ExtractDepends(index));
  if (!found.found) return {1.0f, 1.0f};
  const int count = patternCount < 1 ? 1 : patternCount;
  return {static_cast<float>(found.texture.size.width / count), static_cast<float>(found.texture.size.height)};
}

}  // namespace ADV::Stage

// The renderer on OpenGL ES 3.0. The stage lives in a kept render target at the letterboxed
// size of the window: a draw list redraws only its damaged pixels there (a list without damage
// costs no GL call at all), and Present copies the stage into the window only when it changed
// or the window needs showing again. A window whose back buffer keeps its pixels can be the
// stage itself: then a frame is drawn once, straight into it, and Present copies nothing. Game
// code sees only IRenderer; the app and tests use the window side (SetWindowSize, Present) and
// the counters.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/letterbox.h"
#include "engine/render/renderer.h"
#include "engine/render_gl/sprite_batcher.h"

namespace Engine::Render {

class GlTextureStore;
class GlMaterialStore;
class GlSpritePass;
struct GlSurface;
struct GlTexture;

struct GlRendererOptions {
  // Textures the default sprite material samples in one draw call (capped by the GPU's
  // units). 0 chooses: one on a software rasteriser, which pays for every slot at every pixel
  // (eight slots made a full frame three times slower under llvmpipe than ten draw calls
  // did), and kDefaultGpuSlots on a GPU, where a draw call costs more than a branch.
  int textureSlots = 0;
  // Starts with DrawStageInWindow(true): no stage texture is made unless the window's back
  // buffer turns out not to keep its pixels.
  bool stageInWindow = false;
};

inline constexpr int kDefaultGpuSlots = 8;

// What the last Draw did, for tests and benchmarks.
struct RenderCounters {
  int drawCalls = 0;
  int batches = 0;
  int quads = 0;                   // quads inside the damaged region, drawn
  std::int64_t pixelsRedrawn = 0;  // surface pixels cleared and drawn again
};

class GlRenderer final : public IRenderer {
 public:
  struct CreateResult {
    std::unique_ptr<GlRenderer> renderer;  // none when the context cannot draw
    std::string error;
  };
  // Needs the platform's GL context current, and must go before it; `drawableWidth` x
  // `drawableHeight` is the window.
  static CreateResult Create(int drawableWidth, int drawableHeight, GlRendererOptions options = {});
  ~GlRenderer() override;

  TextureId CreateTexture(int width, int height, std::span<const std::uint8_t> rgba, bool premultiplied = false) override;
  TextureId CreateSingleChannelTexture(int width, int height, std::span<const std::uint8_t> values) override;
  TextureId CreateCoverageTexture(int width, int height) override;
  TextureId CreateSolidTexture(Color color) override;
  void UpdateTexture(TextureId texture, RectI region, std::span<const std::uint8_t> pixels) override;
  void DestroyTexture(TextureId texture) override;
  TextureSize Size(TextureId texture) const override;
  TextureId WhiteTexture() const override;
  TextureId CreateRenderTarget(int width, int height) override;

  MaterialId CreateMaterial(std::string_view name, std::string_view fragmentSource) override;
  // Programs built for the materials alive: one per distinct fragment source.
  int MaterialProgramCount() const;
  void DestroyMaterial(MaterialId material) override;
  void SetFloat(MaterialId material, std::string_view parameter, float value) override;
  void SetVector(MaterialId material, std::string_view parameter, Vector4 value) override;
  void SetColor(MaterialId material, std::string_view parameter, Color value) override;
  void SetTexture(MaterialId material, std::string_view parameter, TextureId texture) override;

  void Draw(const DrawList& list, TextureId target = {}) override;
  TextureId CaptureFrame() override;
  std::vector<std::uint8_t> ReadStagePixels() override;
  // The same at `width` x `height` pixels, scaled by the GPU: the stage as a window of another
  // size shows it (1:1 where the window draws the stage itself at that size).
  std::vector<std::uint8_t> ReadStagePixels(int width, int height);
  // Waits until every command issued so far has been carried out: a drawn frame is then on its
  // target, not just queued (for timing how long a frame takes to appear).
  void Finish();
  std::vector<std::uint8_t> ReadTexturePixels(TextureId texture) override;
  int LastDrawCalls() const override { return counters_.drawCalls; }

  // The window's drawable size changed: the stage is reallocated and redrawn in full by the
  // next Draw, and shown again.
  void SetWindowSize(int drawableWidth, int drawableHeight);
  const Letterbox& WindowLetterbox() const { return letterbox_; }
  // The window lost its content (exposed after being covered): show the whole stage again.
  void RequestPresent();
  // Whether the window's back buffer keeps its pixels across swaps (the platform knows);
  // then a present copies only what changed since the last one.
  void SetBackBufferPreserved(bool preserved);
  // Draws the stage straight into the window's back buffer when that keeps its pixels (see
  // SetBackBufferPreserved) and holds one sample a pixel: the back buffer is then the stage,
  // and no stage texture is kept. Off by default: an offscreen surface is read, not shown.
  void DrawStageInWindow(bool wanted);
  // Whether the stage is drawn in the window now.
  bool StageInWindow() const { return stageInWindow_; }
  bool PresentPending() const { return presentPending_; }
  // Copies the stage letterboxed into the window's back buffer and returns the part of the
  // window that changed (drawable pixels, origin top left), for the platform to show.
  RectI Present();
  // Window pixels the last Present copied.
  std::int64_t LastPresentedPixels() const { return lastPresentedPixels_; }
  // The window's back buffer, RGBA8 rows top to bottom (before the swap).
  std::vector<std::uint8_t> ReadWindowPixels() const;

  const RenderCounters& LastCounters() const { return counters_; }
  // The batches a list would be drawn with, built but not submitted.
  const SpriteBatcher& BuildBatches(const DrawList& list, TextureId target = {});
  // Sends the last built batches' vertices to the GPU, as Draw does.
  void UploadBatches();
  // The GL implementation's name, for logs ("llvmpipe (LLVM 15.0.6, 256 bits)").
  const std::string& DeviceName() const { return deviceName_; }
  int MaxTextureSize() const;

 private:
  class Resolver;

  GlRenderer(int slotCount, std::unique_ptr<GlMaterialStore> materials);
  std::optional<GlSurface> SurfaceFor(TextureId target);
  GlSurface WindowStageSurface() const;
  void UpdateStagePlace();
  void EnsureStage();
  void ClearWindowBars();
  // Where the stage's pixels are read from: a framebuffer and the corners to copy, (x0, y0) on
  // the stage's top row.
  struct StagePixels {
    unsigned framebuffer = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  std::optional<StagePixels> StageSource() const;
  TextureId StageCopy(int width, int height, bool rgb);
  RectI PresentStageInWindow();
  RectI PresentAll(const GlTexture& stage);
  RectI PresentRegion(const GlTexture& stage, const RectI& region);

  std::unique_ptr<GlTextureStore> textures_;
  std::unique_ptr<GlMaterialStore> materials_;
  std::unique_ptr<GlSpritePass> pass_;
  std::unique_ptr<Resolver> resolver_;
  SpriteBatcher batcher_;
  Letterbox letterbox_;
  TextureId stage_;
  bool stageNeedsFullRedraw_ = true;
  bool presentPending_ = true;
  bool backBufferPreserved_ = false;
  bool windowSingleSampled_ = false;
  bool stageInWindowWanted_ = false;
  bool stageInWindow_ = false;
  RectI windowStageViewport_;  // where the stage was last drawn in the window
  bool fullPresentOwed_ = true;
  std::optional<RectI> presentDamage_;  // stage pixels changed since the last present
  std::int64_t lastPresentedPixels_ = 0;
  RenderCounters counters_;
  std::string deviceName_;
};

}  // namespace Engine::Render

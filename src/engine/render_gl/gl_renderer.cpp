/*
 * Draws lists into the stage or into render targets, and brings the stage to the window. Draw
 * first makes the stage fit the window, then picks a surface, narrows it to the damage, has the
 * batcher build batches through the resolver and submits them with the sprite pass. For the stage
 * it also gathers the changed pixels in presentDamage_, which Present uses up.
 * stageNeedsFullRedraw_ and fullPresentOwed_ override that damage whenever the stage's pixels or
 * the window's can no longer be relied on. An invalid target handle means the stage throughout,
 * and the GL context must be current for drawing, presenting and reading.
 */
#include "engine/render_gl/gl_renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/render_gl/gl_material_store.h"
#include "engine/render_gl/gl_sprite_pass.h"
#include "engine/render_gl/gl_texture_store.h"

namespace Engine::Render {

namespace {

constexpr int kStagePixelsWide = static_cast<int>(kStageWidth);
constexpr int kStagePixelsHigh = static_cast<int>(kStageHeight);
// The stage is opaque: whatever the game draws lands on black.
constexpr Color kStageClear{0, 0, 0, 1};

// glGetString gives null when no context is current; the empty string returned then is what Create
// tests for.
std::string GlString(GLenum name) {
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  return text != nullptr ? text : "";
}

}  // namespace

// What handles mean while one list is drawn; a list drawn into a target cannot sample that
// same target (GL leaves the result undefined), so such quads show magenta.
class GlRenderer::Resolver final : public IBatchResolver {
 public:
  Resolver(const GlTextureStore& textures, const GlMaterialStore& materials)
      : textures_(textures), materials_(materials) {}
  // Has to be set before each build: the target stays until the next call, and Texture compares
  // against it. While the stage is drawn it is the invalid handle, which matches no valid texture.
  void SetTarget(TextureId target) { target_ = target; }

  BatchMaterial Material(MaterialId material) override { return materials_.Resolve(material); }

  BatchTexture Texture(TextureId texture) override {
    // A quad without a texture samples plain white, so its own colour comes through unchanged; the
    // true flag tells the batcher of this case.
    if (!texture.Valid() || texture == textures_.White()) {
      return BatchTexture{textures_.NameOrMagenta(textures_.White()), true};
    }
    if (texture == target_ && target_.Valid()) {
      // Logged once in the resolver's life, which is the renderer's, since the same list may well
      // come back every frame.
      if (!feedbackReported_) Log::Error("renderer: a list drawn into a target samples that target; magenta");
      feedbackReported_ = true;
      return BatchTexture{textures_.NameOrMagenta(textures_.Magenta()), false};
    }
    return BatchTexture{textures_.NameOrMagenta(texture), false};
  }

 private:
  const GlTextureStore& textures_;
  const GlMaterialStore& materials_;
  TextureId target_;
  bool feedbackReported_ = false;
};

GlRenderer::CreateResult GlRenderer::Create(int drawableWidth, int drawableHeight, GlRendererOptions options) {
  const std::string version = GlString(GL_VERSION);
  if (version.empty()) return {nullptr, "no current GL context"};
  // "OpenGL ES 3.2 ..." passes and "OpenGL ES 2.0 ..." is refused. A version string that does not
  // mention OpenGL ES at all, as on desktop GL, passes too.
  if (!version.starts_with("OpenGL ES 3") && version.find("OpenGL ES") != std::string::npos) {
    return {nullptr, "the context is " + version + ", OpenGL ES 3 is needed"};
  }
  GLint units = 0;
  glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
  GLint windowSampleBuffers = 0;  // the window's framebuffer is the one bound at the start
  glGetIntegerv(GL_SAMPLE_BUFFERS, &windowSampleBuffers);
  const std::string device = GlString(GL_RENDERER);
  const bool software = device.find("llvmpipe") != std::string::npos || device.find("softpipe") != std::string::npos ||
                        device.find("SwiftShader") != std::string::npos;
  // An explicit request wins over the device's default. With no request, a software device gets 1
  // slot; a GPU gets 8, cut to 4 if it had only 4 units. The result is at least 1 and at most
  // kMaxTextureSlots.
  const int wanted = options.textureSlots > 0 ? options.textureSlots : (software ? 1 : kDefaultGpuSlots);
  const int slotCount = std::clamp(std::min(wanted, static_cast<int>(units)), 1, kMaxTextureSlots);
  std::string error;
  std::unique_ptr<GlMaterialStore> materials = GlMaterialStore::Create(slotCount, error);
  if (!materials) return {nullptr, error};
  std::unique_ptr<GlRenderer> renderer(new GlRenderer(slotCount, std::move(materials)));
  renderer->deviceName_ = device;
  renderer->windowSingleSampled_ = windowSampleBuffers == 0;
  // Only the wish is noted here. backBufferPreserved_ is still false, so the stage cannot move
  // into the window before SetBackBufferPreserved(true) calls UpdateStagePlace.
  renderer->stageInWindowWanted_ = options.stageInWindow;
  // Has to come before EnsureStage, which takes the stage's size from the letterbox.
  renderer->SetWindowSize(drawableWidth, drawableHeight);
  // A texture made to be freed at once would leave the C library keeping blocks of its size
  // in the heap from then on, where they stay resident after being freed.
  if (!options.stageInWindow) renderer->EnsureStage();
  return {std::move(renderer), ""};
}

// Members are built in the order the class declares them, so the stores exist before the resolver
// takes references to them, and they outlive it on destruction. Keep that order in the header.
GlRenderer::GlRenderer(int slotCount, std::unique_ptr<GlMaterialStore> materials)
    : textures_(std::make_unique<GlTextureStore>()),
      materials_(std::move(materials)),
      pass_(std::make_unique<GlSpritePass>()),
      resolver_(std::make_unique<Resolver>(*textures_, *materials_)),
      batcher_(slotCount) {}

GlRenderer::~GlRenderer() = default;

TextureId GlRenderer::CreateTexture(int width, int height, std::span<const std::uint8_t> rgba, bool premultiplied) {
  return textures_->Create(width, height, rgba, premultiplied);
}

TextureId GlRenderer::CreateSingleChannelTexture(int width, int height, std::span<const std::uint8_t> values) {
  return textures_->CreateSingleChannel(width, height, values);
}

TextureId GlRenderer::CreateCoverageTexture(int width, int height) { return textures_->CreateCoverage(width, height); }

TextureId GlRenderer::CreateSolidTexture(Color color) { return textures_->CreateSolid(color); }

void GlRenderer::UpdateTexture(TextureId texture, RectI region, std::span<const std::uint8_t> pixels) {
  // The stage belongs to the renderer: its handle is ignored here and in DestroyTexture, so a
  // caller cannot overwrite or free it.
  if (texture == stage_) return;
  textures_->Update(texture, region, pixels);
}

void GlRenderer::DestroyTexture(TextureId texture) {
  if (texture == stage_) return;
  textures_->Destroy(texture);
}

TextureSize GlRenderer::Size(TextureId texture) const {
  const GlTexture* found = textures_->Find(texture);
  return found != nullptr ? TextureSize{found->width, found->height} : TextureSize{};
}

TextureId GlRenderer::WhiteTexture() const { return textures_->White(); }

TextureId GlRenderer::CreateRenderTarget(int width, int height) { return textures_->CreateTarget(width, height); }

int GlRenderer::MaxTextureSize() const { return textures_->MaxSize(); }

MaterialId GlRenderer::CreateMaterial(std::string_view name, std::string_view fragmentSource) {
  return materials_->CreateMaterial(name, fragmentSource);
}

void GlRenderer::DestroyMaterial(MaterialId material) { materials_->Destroy(material); }

int GlRenderer::MaterialProgramCount() const { return materials_->ProgramCount(); }

void GlRenderer::SetFloat(MaterialId material, std::string_view parameter, float value) {
  materials_->SetFloat(material, parameter, value);
}

void GlRenderer::SetVector(MaterialId material, std::string_view parameter, Vector4 value) {
  materials_->SetVector(material, parameter, value);
}

void GlRenderer::SetColor(MaterialId material, std::string_view parameter, Color value) {
  materials_->SetColor(material, parameter, value);
}

void GlRenderer::SetTexture(MaterialId material, std::string_view parameter, TextureId texture) {
  materials_->SetTexture(material, parameter, texture);
}

void GlRenderer::SetWindowSize(int drawableWidth, int drawableHeight) {
  // The same size again owes nothing, so repeated resize events cost no present. A new size leaves
  // the stage alone until EnsureStage runs in the next Draw.
  if (letterbox_.WindowWidth() == drawableWidth && letterbox_.WindowHeight() == drawableHeight) return;
  letterbox_ = Letterbox(drawableWidth, drawableHeight);
  presentPending_ = true;
  fullPresentOwed_ = true;
}

void GlRenderer::DrawStageInWindow(bool wanted) {
  stageInWindowWanted_ = wanted;
  UpdateStagePlace();
}

// A multisampled window could not be copied from with a turn of its rows, as captures need.
void GlRenderer::UpdateStagePlace() {
  // All three conditions must hold, so a change to one of them moves the stage in or out of the
  // window. A wish alone, without a back buffer known to keep its pixels, leaves the stage in its
  // texture.
  const bool inWindow = stageInWindowWanted_ && backBufferPreserved_ && windowSingleSampled_;
  if (inWindow == stageInWindow_) return;
  stageInWindow_ = inWindow;
  // What the stage showed stays where it was: the new place is drawn and shown in full.
  stageNeedsFullRedraw_ = true;
  fullPresentOwed_ = true;
  presentPending_ = true;
  // Emptied so that EnsureStage sees the viewport as new at the next Draw. On the way out of the
  // window, stage_ is already empty and EnsureStage makes a texture.
  windowStageViewport_ = {};
  if (inWindow) {
    textures_->Destroy(stage_);
    stage_ = {};
  }
}

void GlRenderer::EnsureStage() {
  const RectI& viewport = letterbox_.Viewport();
  if (IsEmpty(viewport)) return;  // a minimised window: keep what we have
  if (stageInWindow_) {
    // The position counts here as well as the size: a stage of the same size at another place in
    // the window still has to be drawn again. A stage texture, below, depends on the size alone.
    if (viewport == windowStageViewport_) return;
    windowStageViewport_ = viewport;
    stageNeedsFullRedraw_ = true;
    fullPresentOwed_ = true;
    return;
  }
  const GlTexture* stage = textures_->Find(stage_);
  if (stage != nullptr && stage->width == viewport.width && stage->height == viewport.height) return;
  // The new target is made before the old one is destroyed, so a failure still leaves something to
  // show.
  const TextureId resized = textures_->CreateTarget(viewport.width, viewport.height);
  if (!resized.Valid()) return;  // logged; the old stage stays and is scaled
  textures_->Destroy(stage_);
  stage_ = resized;
  stageNeedsFullRedraw_ = true;
  fullPresentOwed_ = true;
}

GlSurface GlRenderer::WindowStageSurface() const {
  const RectI& viewport = letterbox_.Viewport();
  GlSurface surface;
  surface.framebuffer = 0;
  surface.geometry.pixelWidth = viewport.width;
  surface.geometry.pixelHeight = viewport.height;
  // Damage is counted from the stage's own corner; originX and originY then place the stage in the
  // window, y being measured from the window's top.
  surface.geometry.damage = RectI{0, 0, viewport.width, viewport.height};
  surface.clearColor = kStageClear;
  surface.bottomFirst = true;
  surface.framebufferHeight = letterbox_.WindowHeight();
  surface.originX = viewport.x;
  surface.originY = viewport.y;
  return surface;
}

std::optional<GlSurface> GlRenderer::SurfaceFor(TextureId target) {
  if (!target.Valid() && stageInWindow_) return WindowStageSurface();
  const GlTexture* texture = textures_->Find(target.Valid() ? target : stage_);
  // Also refused: a texture without a framebuffer, a stage that has not been made yet (the window
  // was minimised from the start), and the stage's own handle, since the stage is only drawn
  // through the invalid handle.
  if (texture == nullptr || texture->framebuffer == 0 || (target.Valid() && target == stage_)) {
    Log::Error("renderer: drawing into a texture that is not a render target; nothing drawn");
    return std::nullopt;
  }
  GlSurface surface;
  surface.framebuffer = texture->framebuffer;
  // The stage is addressed in stage units whatever its pixel size; a target in its pixels.
  surface.geometry.unitsWidth = target.Valid() ? static_cast<float>(texture->width) : kStageWidth;
  surface.geometry.unitsHeight = target.Valid() ? static_cast<float>(texture->height) : kStageHeight;
  surface.geometry.pixelWidth = texture->width;
  surface.geometry.pixelHeight = texture->height;
  surface.geometry.damage = RectI{0, 0, texture->width, texture->height};
  surface.clearColor = target.Valid() ? Color{0, 0, 0, 0} : kStageClear;
  return surface;
}

void GlRenderer::Draw(const DrawList& list, TextureId target) {
  // Reset before any early return, so a Draw that had nothing to do reports zeros and not the
  // previous figures.
  counters_ = {};
  if (!target.Valid()) EnsureStage();  // a resized window owes a full redraw from here on
  const bool fullRedrawOwed = !target.Valid() && stageNeedsFullRedraw_;
  // Past this point a list that is not drawn in full is sure to have damage, which is why
  // DamageRegion can be dereferenced below.
  if (!list.HasDamage() && !fullRedrawOwed) return;
  std::optional<GlSurface> surface = SurfaceFor(target);
  if (!surface) return;
  const bool full = list.FullDamage() || (!target.Valid() && stageNeedsFullRedraw_);
  if (!full) surface->geometry.damage = OutwardPixels(*list.DamageRegion(), surface->geometry);
  // A minimised window with the stage in it ends here, before stageNeedsFullRedraw_ is cleared, so
  // the full redraw is still owed when the window comes back.
  if (IsEmpty(surface->geometry.damage)) return;
  // Must precede Submit: the clear covers the whole window, the stage's part included.
  if (full && !target.Valid() && stageInWindow_) ClearWindowBars();
  resolver_->SetTarget(target);
  batcher_.Build(list.Quads(), surface->geometry, *resolver_);
  counters_.drawCalls = pass_->Submit(*surface, batcher_, *materials_, *textures_);
  counters_.batches = static_cast<int>(batcher_.Batches().size());
  counters_.quads = batcher_.QuadCount();
  counters_.pixelsRedrawn = static_cast<std::int64_t>(surface->geometry.damage.width) * surface->geometry.damage.height;
  if (!target.Valid()) {
    const RectI& damage = surface->geometry.damage;
    // Several draws may come before one present, so their damage is joined until Present resets
    // it. Drawing into other targets does not touch it.
    presentDamage_ = presentDamage_ ? Union(*presentDamage_, damage) : damage;
    stageNeedsFullRedraw_ = false;
    presentPending_ = true;
  }
}

// Takes the same steps as Draw as far as the batches, but submits nothing and leaves the damage,
// the counters and the owed redraw as they are. A list with no damage is built for the whole
// surface. When there is no surface, the batches of the last build are returned.
const SpriteBatcher& GlRenderer::BuildBatches(const DrawList& list, TextureId target) {
  if (!target.Valid()) EnsureStage();
  std::optional<GlSurface> surface = SurfaceFor(target);
  if (surface) {
    if (!list.FullDamage() && list.DamageRegion()) {
      surface->geometry.damage = OutwardPixels(*list.DamageRegion(), surface->geometry);
    }
    resolver_->SetTarget(target);
    batcher_.Build(list.Quads(), surface->geometry, *resolver_);
  }
  return batcher_;
}

// Uses whatever the batcher built last, be it in Draw or in BuildBatches.
void GlRenderer::UploadBatches() { pass_->Upload(batcher_.Vertices()); }

void GlRenderer::RequestPresent() {
  presentPending_ = true;
  fullPresentOwed_ = true;
}

void GlRenderer::SetBackBufferPreserved(bool preserved) {
  backBufferPreserved_ = preserved;
  // What the back buffer holds is not known at this point, so the next present shows everything
  // before partial ones may start.
  fullPresentOwed_ = true;
  UpdateStagePlace();
}

RectI GlRenderer::Present() {
  presentPending_ = false;
  lastPresentedPixels_ = 0;
  if (stageInWindow_) return PresentStageInWindow();
  const GlTexture* stage = textures_->Find(stage_);
  const RectI& viewport = letterbox_.Viewport();
  // False after a resize that no Draw has followed yet: the stage still has its old size, so its
  // damage would land on the wrong window pixels, and it is scaled as a whole instead.
  const bool exact = stage != nullptr && stage->width == viewport.width && stage->height == viewport.height;
  // Copying just the damage needs a back buffer that still holds the last frame, no full present
  // owed, a 1:1 stage and some damage. If one of these is missing, the whole stage is copied, even
  // when nothing changed.
  const bool partial = backBufferPreserved_ && !fullPresentOwed_ && exact && presentDamage_.has_value();
  RectI changed;
  if (partial) {
    changed = PresentRegion(*stage, *presentDamage_);
  } else if (stage != nullptr && !IsEmpty(viewport)) {
    changed = PresentAll(*stage);
    fullPresentOwed_ = false;
  }
  // Dropped even when nothing could be copied. In that case fullPresentOwed_ is still set and
  // covers the lost damage.
  presentDamage_.reset();
  return changed;
}

// The stage is already in the window: only what changed is to be shown.
RectI GlRenderer::PresentStageInWindow() {
  const RectI& viewport = letterbox_.Viewport();
  RectI changed;
  // With an empty viewport nothing is returned and the full present stays owed. Otherwise damage
  // moves from stage to window pixels: x 20 in a viewport at x 100 is reported as 120.
  // LastPresentedPixels stays 0, as no pixel is copied.
  if (!IsEmpty(viewport) && fullPresentOwed_) {
    changed = RectI{0, 0, letterbox_.WindowWidth(), letterbox_.WindowHeight()};
    fullPresentOwed_ = false;
  } else if (!IsEmpty(viewport) && presentDamage_) {
    changed = RectI{viewport.x + presentDamage_->x, viewport.y + presentDamage_->y, presentDamage_->width,
                    presentDamage_->height};
  }
  presentDamage_.reset();
  return changed;
}

// The stage drawn in full is about to cover its part of the window: the rest is bars.
void GlRenderer::ClearWindowBars() {
  const RectI& viewport = letterbox_.Viewport();
  if (viewport.width == letterbox_.WindowWidth() && viewport.height == letterbox_.WindowHeight()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // A scissor left on by earlier drawing would confine the clear to its box.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, letterbox_.WindowWidth(), letterbox_.WindowHeight());
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

RectI GlRenderer::PresentAll(const GlTexture& stage) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  const RectI& viewport = letterbox_.Viewport();
  // Bars only where the stage does not cover the window.
  if (viewport.width != letterbox_.WindowWidth() || viewport.height != letterbox_.WindowHeight()) {
    glViewport(0, 0, letterbox_.WindowWidth(), letterbox_.WindowHeight());
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  const bool exact = stage.width == viewport.width && stage.height == viewport.height;
  // Stage rows run top first, the window's bottom first: the copy turns them over.
  const int bottom = letterbox_.WindowHeight() - viewport.y - viewport.height;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, stage.framebuffer);
  // The destination's y runs downwards to flip the rows. In a window 800 high with a viewport at y
  // 60 and 700 high, `bottom` is 40, so stage row 0 goes to the edge at 740 and the last row to
  // the one at 40. At equal size nearest sampling keeps pixels exact; linear smooths a stage of
  // another size.
  glBlitFramebuffer(0, 0, stage.width, stage.height, viewport.x, bottom + viewport.height,
                    viewport.x + viewport.width, bottom, GL_COLOR_BUFFER_BIT, exact ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Counts the copied stage only, while the returned rectangle is the whole window, because the
  // bars have to be shown too.
  lastPresentedPixels_ = static_cast<std::int64_t>(viewport.width) * viewport.height;
  return RectI{0, 0, letterbox_.WindowWidth(), letterbox_.WindowHeight()};
}

// The stage texture matches the viewport pixel for pixel here, so a region is a plain copy.
RectI GlRenderer::PresentRegion(const GlTexture& stage, const RectI& region) {
  const RectI& viewport = letterbox_.Viewport();
  const int top = letterbox_.WindowHeight() - viewport.y - region.y;  // GL rows count from the bottom
  // The scissor test limits blits as well as clears, so it is off before the copy.
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, stage.framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // For a window 800 high, a viewport at y 50 and a region at y 100 that is 30 high, `top` is 650:
  // the region fills GL rows 620 to 649, its first row uppermost.
  glBlitFramebuffer(region.x, region.y, region.x + region.width, region.y + region.height, viewport.x + region.x,
                    top, viewport.x + region.x + region.width, top - region.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  lastPresentedPixels_ = static_cast<std::int64_t>(region.width) * region.height;
  return RectI{viewport.x + region.x, viewport.y + region.y, region.width, region.height};
}

std::vector<std::uint8_t> GlRenderer::ReadWindowPixels() const {
  const int width = letterbox_.WindowWidth();
  const int height = letterbox_.WindowHeight();
  if (width <= 0 || height <= 0) return {};
  // Four bytes a pixel make each row a multiple of 4, so the pack alignment of 4 adds no padding
  // and rows lie exactly rowBytes apart.
  const auto rowBytes = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(height));
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<std::uint8_t> topDown(bottomUp.size());
  for (std::size_t row = 0; row < static_cast<std::size_t>(height); ++row) {
    // Row 0 of the result is the last row read: with a height of 3, rows 0, 1, 2 come from 2, 1,
    // 0.
    std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>((static_cast<std::size_t>(height) - 1 - row) * rowBytes),
                rowBytes, topDown.begin() + static_cast<std::ptrdiff_t>(row * rowBytes));
  }
  return topDown;
}

std::optional<GlRenderer::StagePixels> GlRenderer::StageSource() const {
  if (stageInWindow_) {
    const RectI& viewport = letterbox_.Viewport();
    if (IsEmpty(viewport)) return std::nullopt;
    // The window's rows run bottom first: read from the top row down, the copy turns them over.
    const int bottom = letterbox_.WindowHeight() - viewport.y - viewport.height;
    // y0 is greater than y1 here, unlike for the stage texture below, so users of the corners must
    // not take y1 - y0 for a height.
    return StagePixels{0, viewport.x, bottom + viewport.height, viewport.x + viewport.width, bottom};
  }
  const GlTexture* stage = textures_->Find(stage_);
  if (stage == nullptr) return std::nullopt;
  return StagePixels{stage->framebuffer, 0, 0, stage->width, stage->height};
}

TextureId GlRenderer::StageCopy(int width, int height, bool rgb) {
  // Asked first only to avoid making a copy when there is no stage to fill it. The caller owns the
  // returned texture and has to destroy it; an invalid handle means there was nothing to copy or
  // no target could be made.
  if (!StageSource()) return {};
  // Making the copy may move the table's entries: look the stage up only afterwards.
  const TextureId copy = rgb ? textures_->CreateRgbTarget(width, height) : textures_->CreateTarget(width, height);
  const std::optional<StagePixels> source = StageSource();
  const GlTexture* target = textures_->Find(copy);
  if (!source || target == nullptr) return {};
  // The absolute values are needed because a stage in the window has its y corners reversed; y0
  // 740 and y1 40 still mean 700 rows.
  const bool exact = std::abs(source->x1 - source->x0) == width && std::abs(source->y1 - source->y0) == height;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source->framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target->framebuffer);
  glDisable(GL_SCISSOR_TEST);
  glBlitFramebuffer(source->x0, source->y0, source->x1, source->y1, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                    exact ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return copy;
}

TextureId GlRenderer::CaptureFrame() {
  const TextureId capture = StageCopy(kStagePixelsWide, kStagePixelsHigh, true);
  // The capture always has the stage's nominal size, whatever the window's. Its framebuffer was
  // needed only for the copy, as the texture is there to be sampled from now on.
  textures_->ReleaseFramebuffer(capture);
  return capture;
}

std::vector<std::uint8_t> GlRenderer::ReadStagePixels() { return ReadStagePixels(kStagePixelsWide, kStagePixelsHigh); }

std::vector<std::uint8_t> GlRenderer::ReadStagePixels(int width, int height) {
  // A stage texture of the size asked for is read directly. With the stage in the window stage_ is
  // empty, so reading always goes through a copy, which also turns the rows top first.
  const GlTexture* stage = textures_->Find(stage_);
  if (stage != nullptr && stage->width == width && stage->height == height) {
    return textures_->Read(stage_);
  }
  const TextureId scaled = StageCopy(width, height, false);
  std::vector<std::uint8_t> pixels = textures_->Read(scaled);
  // The copy served only this read, so it is freed here and not left to pile up with each call.
  textures_->Destroy(scaled);
  return pixels;
}

std::vector<std::uint8_t> GlRenderer::ReadTexturePixels(TextureId texture) { return textures_->Read(texture); }

void GlRenderer::Finish() { glFinish(); }

}  // namespace Engine::Render

// The renderer as game code and the UI canvas see it: textures, render targets, materials
// with named parameters, drawing a frame's list, and reading back what was drawn. The GL ES
// implementation sits behind it; tests use a recording one. Nothing here names GL.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/render_types.h"

namespace Engine::Render {

class IRenderer {
 public:
  virtual ~IRenderer() = default;

  // RGBA8 pixels, rows top to bottom; a size beyond the GPU's limit is refused (invalid id,
  // logged). `premultiplied` says whether the colour channels already carry the alpha.
  virtual TextureId CreateTexture(int width, int height, std::span<const std::uint8_t> rgba,
                                  bool premultiplied = false) = 0;
  // One 8-bit channel a pixel (a movie's Y, U or V plane), rows top to bottom, packed tight;
  // shaders sample it as (value, 0, 0, 1) and reading it back gives RGBA8 of that.
  virtual TextureId CreateSingleChannelTexture(int width, int height, std::span<const std::uint8_t> values) = 0;
  // A glyph page, cleared: one byte of coverage a pixel, sampled (and read back) as the
  // premultiplied white (value, value, value, value), updated with one byte a pixel. A quarter
  // of the memory of an RGBA page that holds the same.
  virtual TextureId CreateCoverageTexture(int width, int height) = 0;
  virtual TextureId CreateSolidTexture(Color color) = 0;
  // `pixels` in the texture's own layout: RGBA8 (as it was created, straight or premultiplied),
  // or one byte a pixel for a single-channel texture; rows of the region packed tight.
  virtual void UpdateTexture(TextureId texture, RectI region, std::span<const std::uint8_t> pixels) = 0;
  virtual void DestroyTexture(TextureId texture) = 0;
  virtual TextureSize Size(TextureId texture) const = 0;
  // The 1 x 1 white texture untextured quads use.
  virtual TextureId WhiteTexture() const = 0;
  // A texture that a draw list can be drawn into.
  virtual TextureId CreateRenderTarget(int width, int height) = 0;

  // A material from a fragment shader (GLSL ES 3.00) with the sprite vertex stage. A shader
  // that does not compile is logged with `name` and gives a material that draws magenta.
  virtual MaterialId CreateMaterial(std::string_view name, std::string_view fragmentSource) = 0;
  virtual void DestroyMaterial(MaterialId material) = 0;
  virtual void SetFloat(MaterialId material, std::string_view parameter, float value) = 0;
  virtual void SetVector(MaterialId material, std::string_view parameter, Vector4 value) = 0;
  virtual void SetColor(MaterialId material, std::string_view parameter, Color value) = 0;
  virtual void SetTexture(MaterialId material, std::string_view parameter, TextureId texture) = 0;

  // Draws the list into a render target, or with an invalid target onto the stage as the
  // window shows it (letterboxed). Only the damaged region is redrawn where the list says so.
  virtual void Draw(const DrawList& list, TextureId target = {}) = 0;
  // The stage as last drawn, copied into a new RGB texture (no alpha).
  virtual TextureId CaptureFrame() = 0;
  // The stage as last drawn, RGBA8 rows top to bottom, at stage resolution (1280 x 720).
  virtual std::vector<std::uint8_t> ReadStagePixels() = 0;
  virtual std::vector<std::uint8_t> ReadTexturePixels(TextureId texture) = 0;

  // Draw calls issued by the last Draw (for tests and benchmarks).
  virtual int LastDrawCalls() const = 0;
};

}  // namespace Engine::Render

// The GPU textures behind TextureIds: uploads (premultiplied on the way in), solid colours,
// render targets with their framebuffers, RGB textures for captured frames, single-channel
// textures for a movie's planes, and reading any of them back. Sizes beyond the GPU's limit and
// pixel data shorter than its size are refused.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/render_types.h"
#include "engine/render_gl/handle_table.h"

namespace Engine::Render {

// How a texture stores its pixels.
enum class GlLayout {
  Rgba,  // four bytes a pixel
  Rgb,   // no alpha channel (captures)
  Red,   // one byte a pixel, sampled as (value, 0, 0, 1)
  Coverage,  // one byte a pixel, sampled as (value, value, value, value): premultiplied white
};

struct GlTexture {
  unsigned name = 0;
  unsigned framebuffer = 0;  // render targets only
  int width = 0;
  int height = 0;
  GlLayout layout = GlLayout::Rgba;
  bool premultipliedSource = true;  // how UpdateTexture's pixels arrive
  bool builtIn = false;             // the white and magenta textures: never destroyed by callers
};

class GlTextureStore {
 public:
  // Needs a current GL context; makes the white and magenta textures.
  GlTextureStore();
  ~GlTextureStore();
  GlTextureStore(const GlTextureStore&) = delete;
  GlTextureStore& operator=(const GlTextureStore&) = delete;

  TextureId Create(int width, int height, std::span<const std::uint8_t> rgba, bool premultiplied);
  TextureId CreateSingleChannel(int width, int height, std::span<const std::uint8_t> values);
  TextureId CreateCoverage(int width, int height);
  TextureId CreateSolid(Color color);
  TextureId CreateTarget(int width, int height);
  // An RGB texture with a framebuffer, to copy a drawn frame into.
  TextureId CreateRgbTarget(int width, int height);
  // `pixels` in the texture's layout: RGBA8, or one byte a pixel for a single-channel one.
  void Update(TextureId texture, RectI region, std::span<const std::uint8_t> pixels);
  void Destroy(TextureId texture);
  // Drops the framebuffer of a target that will only be sampled from now on.
  void ReleaseFramebuffer(TextureId texture);

  const GlTexture* Find(TextureId texture) const { return textures_.Find(texture); }
  TextureId White() const { return white_; }
  TextureId Magenta() const { return magenta_; }
  // The GL name to sample for a handle; the magenta texture for a stale one.
  unsigned NameOrMagenta(TextureId texture) const;
  int MaxSize() const { return maxSize_; }

  // RGBA8 rows top to bottom, as stored (colours premultiplied; a single-channel texture
  // reads as (value, 0, 0, 255), a coverage one as it is sampled); empty for a stale handle.
  std::vector<std::uint8_t> Read(TextureId texture) const;

 private:
  bool CheckSize(int width, int height, const char* what) const;
  TextureId Allocate(int width, int height, GlLayout layout, const void* pixels);
  bool AttachFramebuffer(GlTexture& texture);

  HandleTable<TextureId, GlTexture> textures_;
  TextureId white_;
  TextureId magenta_;
  int maxSize_ = 0;
};

// Straight-alpha RGBA8 turned premultiplied, in place.
void Premultiply(std::span<std::uint8_t> rgba);

}  // namespace Engine::Render

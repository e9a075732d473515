// Submits built batches to a surface: clears the damaged pixels, uploads the vertices once,
// and issues one indexed draw per batch with blending for premultiplied colours. A texture keeps
// its rows top first, so a scissor's y is a row index there; a window's framebuffer keeps them
// bottom first, and the stage drawn into it lies somewhere in it (letterboxed).
#pragma once

#include <cstdint>
#include <span>

#include "engine/core/color.h"
#include "engine/render/render_types.h"
#include "engine/render_gl/sprite_batcher.h"

namespace Engine::Render {

class GlMaterialStore;
class GlTextureStore;

struct GlSurface {
  unsigned framebuffer = 0;
  BatchSurface geometry;
  Color clearColor{0, 0, 0, 0};
  // A window's framebuffer, `framebufferHeight` rows bottom first, holding the surface with
  // its top left corner at `originX`, `originY` (window pixels, origin top left).
  bool bottomFirst = false;
  int framebufferHeight = 0;
  int originX = 0;
  int originY = 0;
};

// Surface pixels (origin top left) as the framebuffer's pixels GL's viewport and scissor take.
RectI FramebufferPixels(const GlSurface& surface, const RectI& pixels);

class GlSpritePass {
 public:
  GlSpritePass();  // needs a current GL context
  ~GlSpritePass();
  GlSpritePass(const GlSpritePass&) = delete;
  GlSpritePass& operator=(const GlSpritePass&) = delete;

  // Sends the vertices to the GPU (the per-frame copy our code pays for).
  void Upload(std::span<const SpriteVertex> vertices);
  // Clears the surface's damaged pixels and draws the batcher's batches; the draw calls made.
  int Submit(const GlSurface& surface, const SpriteBatcher& batcher, GlMaterialStore& materials,
             const GlTextureStore& textures);

 private:
  void EnsureIndices(int quadCount);

  unsigned vertexArray_ = 0;
  unsigned vertexBuffer_ = 0;
  unsigned indexBuffer_ = 0;
  int indexedQuads_ = 0;
};

}  // namespace Engine::Render

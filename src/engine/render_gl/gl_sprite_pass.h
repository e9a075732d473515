// Submits built batches to a surface: clears the damaged pixels, uploads the vertices once,
// and issues one indexed draw per batch with blending for premultiplied colours. Surfaces keep
// their rows top first (the stage and every render target), so a scissor's y is a row index.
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
};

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

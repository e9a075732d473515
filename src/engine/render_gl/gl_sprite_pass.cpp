/*
 * Draws one surface's prepared batches with a single vertex array, whose attribute layout is fixed
 * in the constructor. Submit maps the surface to framebuffer pixels, clears the damage, grows the
 * index buffer if needed, uploads the vertices and then walks the batches in order. Each quad is
 * four consecutive vertices, so the indices follow one fixed pattern that survives from frame to
 * frame, and a batch is simply a range of it.
 */
#include "engine/render_gl/gl_sprite_pass.h"

#include <GLES3/gl3.h>

#include <cstddef>
#include <vector>

#include "engine/render_gl/gl_material_store.h"
#include "engine/render_gl/gl_texture_store.h"

namespace Engine::Render {

namespace {

const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

void Scissor(const GlSurface& surface, const RectI& pixels) {
  const RectI rect = FramebufferPixels(surface, pixels);
  glScissor(rect.x, rect.y, rect.width, rect.height);
}

}  // namespace

// For a bottom-first surface, y is measured from the framebuffer's bottom edge to the rectangle's
// bottom edge. With framebufferHeight 1080, originY 60 and a rectangle at y 100 of height 200, top
// is 160 and the result's y is 1080 - 160 - 200 = 720. Other surfaces ignore the origin fields.
RectI FramebufferPixels(const GlSurface& surface, const RectI& pixels) {
  if (!surface.bottomFirst) return pixels;
  const int left = surface.originX + pixels.x;
  const int top = surface.originY + pixels.y;
  return RectI{left, surface.framebufferHeight - top - pixels.height, pixels.width, pixels.height};
}

GlSpritePass::GlSpritePass() {
  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  glBindVertexArray(vertexArray_);
  // glVertexAttribPointer records the buffer bound at the time of the call, so this must come
  // before the attribute setup.
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  constexpr auto stride = static_cast<GLsizei>(sizeof(SpriteVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(SpriteVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(SpriteVertex, u)));
  glEnableVertexAttribArray(2);
  // GL_TRUE scales the bytes to 0..1, so the shader sees the tint as floats.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offsetof(SpriteVertex, r)));
  glEnableVertexAttribArray(3);
  // The integer form keeps the slot a whole number, as the shader's uint input needs; 255 arrives
  // as 255.
  glVertexAttribIPointer(3, 1, GL_UNSIGNED_BYTE, stride, Offset(offsetof(SpriteVertex, slot)));
  // The index buffer binding is stored in the vertex array, so it must be made while that array is
  // bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBindVertexArray(0);
  EnsureIndices(1024);
}

GlSpritePass::~GlSpritePass() {
  glDeleteBuffers(1, &indexBuffer_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteVertexArrays(1, &vertexArray_);
}

// Grows by doubling and never shrinks: 3000 quads after the initial 1024 give a capacity of 4096.
void GlSpritePass::EnsureIndices(int quadCount) {
  if (quadCount <= indexedQuads_) return;
  int capacity = std::max(indexedQuads_, 1024);
  while (capacity < quadCount) capacity *= 2;
  std::vector<std::uint32_t> indices;
  indices.reserve(static_cast<std::size_t>(capacity) * 6);
  for (std::uint32_t quad = 0; quad < static_cast<std::uint32_t>(capacity); ++quad) {
    // Two triangles share the diagonal from corner 0 to corner 2; quad 2 yields 8, 9, 10, 10, 11,
    // 8.
    const std::uint32_t first = quad * 4;
    for (const std::uint32_t corner : {0u, 1u, 2u, 2u, 3u, 0u}) indices.push_back(first + corner);
  }
  // Binding the vertex array also selects indexBuffer_ as the target of the upload below.
  glBindVertexArray(vertexArray_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  indexedQuads_ = capacity;
}

void GlSpritePass::Upload(std::span<const SpriteVertex> vertices) {
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // A fresh store each frame: the driver need not wait for the previous frame's draws.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(), GL_STREAM_DRAW);
}

int GlSpritePass::Submit(const GlSurface& surface, const SpriteBatcher& batcher, GlMaterialStore& materials,
                         const GlTextureStore& textures) {
  const BatchSurface& geometry = surface.geometry;
  glBindFramebuffer(GL_FRAMEBUFFER, surface.framebuffer);
  const RectI viewport = FramebufferPixels(surface, RectI{0, 0, geometry.pixelWidth, geometry.pixelHeight});
  glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
  // glClear is limited by the scissor but not by the viewport, so the scissor must be set before
  // the clear to keep undamaged pixels.
  glEnable(GL_SCISSOR_TEST);
  Scissor(surface, geometry.damage);
  glClearColor(surface.clearColor.r, surface.clearColor.g, surface.clearColor.b, surface.clearColor.a);
  glClear(GL_COLOR_BUFFER_BIT);
  if (batcher.Batches().empty()) return 0;

  EnsureIndices(batcher.QuadCount());
  Upload(batcher.Vertices());
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Colours already carry their alpha, so the source factor is one; GL_SRC_ALPHA would apply alpha
  // twice and darken soft edges.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(vertexArray_);
  materials.BeginPass();
  // Starts at the damage rectangle already set for the clear, so GL is called only when a batch's
  // scissor differs from the current one.
  RectI scissor = geometry.damage;
  int drawCalls = 0;
  for (const SpriteBatch& batch : batcher.Batches()) {
    if (!(batch.scissor == scissor)) {
      scissor = batch.scissor;
      Scissor(surface, scissor);
    }
    materials.Bind(batch, geometry.unitsWidth, geometry.unitsHeight, surface.bottomFirst, textures);
    // The offset is in bytes: a batch starting at quad 10 begins at 10 * 6 * 4 = 240. Index values
    // count from the start of the whole vertex buffer, so no base vertex is needed.
    glDrawElements(GL_TRIANGLES, batch.quadCount * 6, GL_UNSIGNED_INT,
                   Offset(static_cast<std::size_t>(batch.firstQuad) * 6 * sizeof(std::uint32_t)));
    ++drawCalls;
  }
  glBindVertexArray(0);
  glDisable(GL_SCISSOR_TEST);
  return drawCalls;
}

}  // namespace Engine::Render

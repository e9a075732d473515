// Turns a draw list into vertex data and as few batches as drawing order allows, on the CPU
// alone: the GL pass only uploads and submits what comes out. The default sprite material
// samples up to `slotCount` textures in one draw call and draws white-texture quads without
// sampling, so a run of quads breaks only where the material or the clip changes or the
// textures of the run no longer fit the slots. Quads outside the damaged region are left out.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/draw_list.h"

namespace Engine::Render {

inline constexpr int kMaxTextureSlots = 16;
// The slot of quads that show their tint alone (the plain white texture).
inline constexpr std::uint8_t kUntexturedSlot = 255;

struct SpriteVertex {
  float x, y;  // surface units
  float u, v;
  std::uint8_t r, g, b, a;  // premultiplied tint
  std::uint8_t slot;
  std::uint8_t padding[3];
};
static_assert(sizeof(SpriteVertex) == 24);

// What a material means for batching: its key, and whether it is the slotted sprite material.
struct BatchMaterial {
  std::uint32_t key = 0;
  std::uint32_t generation = 0;
  bool slotted = true;
  friend bool operator==(const BatchMaterial&, const BatchMaterial&) = default;
};

// What a texture handle means for batching: the GPU texture's name, or the white texture.
struct BatchTexture {
  std::uint32_t name = 0;
  bool white = false;
};

class IBatchResolver {
 public:
  virtual ~IBatchResolver() = default;
  virtual BatchMaterial Material(MaterialId material) = 0;
  virtual BatchTexture Texture(TextureId texture) = 0;
};

// The surface drawn into: its size in the units quads use and in pixels, and the pixels to
// redraw (origin top left).
struct BatchSurface {
  float unitsWidth = kStageWidth;
  float unitsHeight = kStageHeight;
  int pixelWidth = static_cast<int>(kStageWidth);
  int pixelHeight = static_cast<int>(kStageHeight);
  RectI damage{0, 0, static_cast<int>(kStageWidth), static_cast<int>(kStageHeight)};
};

struct SpriteBatch {
  BatchMaterial material;
  std::array<std::uint32_t, kMaxTextureSlots> textures{};  // slot i samples textures[i]
  int textureCount = 0;
  RectI scissor;  // surface pixels, origin top left
  int firstQuad = 0;
  int quadCount = 0;
};

class SpriteBatcher {
 public:
  explicit SpriteBatcher(int slotCount);

  void Build(std::span<const Quad> quads, const BatchSurface& surface, IBatchResolver& resolver);

  const std::vector<SpriteVertex>& Vertices() const { return vertices_; }
  const std::vector<SpriteBatch>& Batches() const { return batches_; }
  int QuadCount() const { return static_cast<int>(vertices_.size() / 4); }
  int SlotCount() const { return slotCount_; }

 private:
  std::optional<RectI> Scissor(const Quad& quad, const BatchSurface& surface) const;
  std::uint8_t SlotFor(const BatchMaterial& material, const BatchTexture& texture, const RectI& scissor);
  SpriteBatch& StartBatch(const BatchMaterial& material, const RectI& scissor);
  void AddVertices(const Quad& quad, std::uint8_t slot);

  int slotCount_;
  std::vector<SpriteVertex> vertices_;
  std::vector<SpriteBatch> batches_;
};

// Pixels that a rectangle in surface units touches at all (rounded outwards), within the
// surface; what a damaged region needs redrawn.
RectI OutwardPixels(const RectF& units, const BatchSurface& surface);
RectI Intersect(const RectI& a, const RectI& b);
// The smallest rectangle holding both.
RectI Union(const RectI& a, const RectI& b);
inline bool IsEmpty(const RectI& rect) { return rect.width <= 0 || rect.height <= 0; }

}  // namespace Engine::Render

/*
 * Turns quads into vertices and batches in one pass that keeps their order. For each quad, Scissor
 * drops it or gives its pixel rectangle, SlotFor extends the last batch or opens a new one, and
 * AddVertices appends four vertices. SlotFor has to run before AddVertices, because a new batch
 * takes its first quad from the number of vertices already stored. The rectangle helpers work on
 * pixel edges, with right and bottom exclusive.
 */
#include "engine/render_gl/sprite_batcher.h"

#include <algorithm>
#include <cmath>

namespace Engine::Render {

namespace {

// Positions far off the surface (or not numbers at all) still have to become pixel indices
// without overflowing an int.
constexpr float kPixelLimit = 16777216.0f;

// Clamped before the cast, since converting a float beyond int's range is undefined. Differences
// of two such edges stay within 2^25.
int FloorPixel(float value) { return static_cast<int>(std::floor(std::clamp(value, -kPixelLimit, kPixelLimit))); }
int CeilPixel(float value) { return static_cast<int>(std::ceil(std::clamp(value, -kPixelLimit, kPixelLimit))); }
// For clip edges: a left edge at 10.4 becomes 10 and keeps pixel 10, whose centre is 10.5, while
// 10.6 becomes 11 and drops it. Two clips sharing an edge round it alike, so they neither overlap
// nor leave a gap.
int RoundPixel(float value) { return static_cast<int>(std::lround(std::clamp(value, -kPixelLimit, kPixelLimit))); }

std::uint8_t ToByte(float value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

RectI FromEdges(int left, int top, int right, int bottom) { return RectI{left, top, right - left, bottom - top}; }

}  // namespace

// Rectangles that only touch, or have a negative size, give RectI{}. {0, 0, 10, 10} and {8, 4, 10,
// 10} share {8, 4, 2, 6}.
RectI Intersect(const RectI& a, const RectI& b) {
  const int left = std::max(a.x, b.x);
  const int top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.width, b.x + b.width);
  const int bottom = std::min(a.y + a.height, b.y + b.height);
  if (right <= left || bottom <= top) return RectI{};
  return FromEdges(left, top, right, bottom);
}

// An empty rectangle must not count, or its position would stretch the result: an empty one at 0,
// 0 would grow {100, 100, 10, 10} to 110 x 110.
RectI Union(const RectI& a, const RectI& b) {
  if (IsEmpty(a)) return b;
  if (IsEmpty(b)) return a;
  return FromEdges(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x + a.width, b.x + b.width),
                   std::max(a.y + a.height, b.y + b.height));
}

// At 1.5 pixels a unit, x 3 with width 3 covers 4.5 to 9 and becomes pixels 4 up to 9.
RectI OutwardPixels(const RectF& units, const BatchSurface& surface) {
  const float scaleX = static_cast<float>(surface.pixelWidth) / surface.unitsWidth;
  const float scaleY = static_cast<float>(surface.pixelHeight) / surface.unitsHeight;
  const RectI pixels = FromEdges(FloorPixel(units.x * scaleX), FloorPixel(units.y * scaleY),
                                 CeilPixel((units.x + units.width) * scaleX),
                                 CeilPixel((units.y + units.height) * scaleY));
  return Intersect(pixels, RectI{0, 0, surface.pixelWidth, surface.pixelHeight});
}

// SlotFor needs at least one slot, and a batch's texture array holds no more than
// kMaxTextureSlots.
SpriteBatcher::SpriteBatcher(int slotCount) : slotCount_(std::clamp(slotCount, 1, kMaxTextureSlots)) {}

// Replaces the previous result, so references from Vertices() and Batches() show the new contents
// afterwards. The resolver is asked only about quads that survive the scissor test.
void SpriteBatcher::Build(std::span<const Quad> quads, const BatchSurface& surface, IBatchResolver& resolver) {
  vertices_.clear();
  batches_.clear();
  vertices_.reserve(quads.size() * 4);
  for (const Quad& quad : quads) {
    const std::optional<RectI> scissor = Scissor(quad, surface);
    if (!scissor) continue;
    const BatchMaterial material = resolver.Material(quad.material);
    const std::uint8_t slot = SlotFor(material, resolver.Texture(quad.texture), *scissor);
    AddVertices(quad, slot);
    // SlotFor has left this quad's batch at the back, even for untextured quads.
    ++batches_.back().quadCount;
  }
}

std::optional<RectI> SpriteBatcher::Scissor(const Quad& quad, const BatchSurface& surface) const {
  float left = quad.corners[0].x, right = left, top = quad.corners[0].y, bottom = top;
  for (const Vector2& corner : quad.corners) {
    // One infinite or NaN corner drops the whole quad.
    if (!std::isfinite(corner.x) || !std::isfinite(corner.y)) return std::nullopt;
    left = std::min(left, corner.x);
    right = std::max(right, corner.x);
    top = std::min(top, corner.y);
    bottom = std::max(bottom, corner.y);
  }
  const float scaleX = static_cast<float>(surface.pixelWidth) / surface.unitsWidth;
  const float scaleY = static_cast<float>(surface.pixelHeight) / surface.unitsHeight;
  RectI scissor = surface.damage;
  if (quad.clip) {
    const RectF& clip = *quad.clip;
    // A clip edge falls between pixels: a pixel is inside when its centre is.
    scissor = Intersect(scissor, FromEdges(RoundPixel(clip.x * scaleX), RoundPixel(clip.y * scaleY),
                                           RoundPixel((clip.x + clip.width) * scaleX),
                                           RoundPixel((clip.y + clip.height) * scaleY)));
  }
  // Corners may be rotated, so the test uses their bounding box, rounded outwards to count partly
  // covered pixels.
  const RectI bounds = FromEdges(FloorPixel(left * scaleX), FloorPixel(top * scaleY), CeilPixel(right * scaleX),
                                 CeilPixel(bottom * scaleY));
  if (IsEmpty(scissor) || IsEmpty(Intersect(scissor, bounds))) return std::nullopt;
  // The result is not narrowed to the quad's own bounds, so neighbours with the same clip get
  // equal scissors and can share a batch.
  return scissor;
}

// The reference is valid only until the next batch is pushed.
SpriteBatch& SpriteBatcher::StartBatch(const BatchMaterial& material, const RectI& scissor) {
  SpriteBatch batch;
  batch.material = material;
  batch.scissor = scissor;
  batch.firstQuad = QuadCount();
  batches_.push_back(batch);
  return batches_.back();
}

std::uint8_t SpriteBatcher::SlotFor(const BatchMaterial& material, const BatchTexture& texture,
                                    const RectI& scissor) {
  SpriteBatch* batch = batches_.empty() ? nullptr : &batches_.back();
  // Only the last batch is considered; joining an earlier one would draw this quad beneath those
  // in between.
  if (batch != nullptr && (!(batch->material == material) || !(batch->scissor == scissor))) batch = nullptr;
  // Needs no slot, so it fits even a batch whose slots are full.
  if (material.slotted && texture.white) {
    if (batch == nullptr) StartBatch(material, scissor);
    return kUntexturedSlot;
  }
  // Other materials sample the quad's own texture as _MainTex, the white one included.
  const int slots = material.slotted ? slotCount_ : 1;
  if (batch != nullptr) {
    // With two slots, textures 7, 9, 7, 4 get slots 0, 1, 0, and then 4 opens a new batch at slot
    // 0.
    for (int i = 0; i < batch->textureCount; ++i) {
      if (batch->textures[i] == texture.name) return static_cast<std::uint8_t>(i);
    }
    // Also reached by a batch that began with white quads and has no textures yet.
    if (batch->textureCount < slots) {
      batch->textures[batch->textureCount] = texture.name;
      return static_cast<std::uint8_t>(batch->textureCount++);
    }
  }
  SpriteBatch& started = StartBatch(material, scissor);
  started.textures[0] = texture.name;
  started.textureCount = 1;
  return 0;
}

void SpriteBatcher::AddVertices(const Quad& quad, std::uint8_t slot) {
  const Color& c = quad.color;
  const float alpha = std::clamp(c.a, 0.0f, 1.0f);
  const std::uint8_t r = ToByte(c.r * alpha), g = ToByte(c.g * alpha), b = ToByte(c.b * alpha), a = ToByte(alpha);
  const float u0 = quad.uv.x, v0 = quad.uv.y, u1 = quad.uv.x + quad.uv.width, v1 = quad.uv.y + quad.uv.height;
  // Corners must run around the quad in this order, beginning with the one that shows u0, v0.
  const std::array<Vector2, 4> uvs = {Vector2{u0, v0}, Vector2{u1, v0}, Vector2{u1, v1}, Vector2{u0, v1}};
  for (std::size_t i = 0; i < 4; ++i) {
    vertices_.push_back(SpriteVertex{quad.corners[i].x, quad.corners[i].y, uvs[i].x, uvs[i].y, r, g, b, a, slot, {}});
  }
}

}  // namespace Engine::Render

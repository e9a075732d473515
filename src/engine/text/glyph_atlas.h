// Glyphs rasterised once with FreeType and kept in atlas pages of one byte of coverage a pixel,
// sampled as premultiplied white, so a quad's colour tints them. An outlined variant (the glyph widened by FreeType's stroker) sits
// in the same pages. A full page is left as it is and a new one opened.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/text/font_set.h"

namespace Engine::Text {

struct AtlasGlyph {
  Render::TextureId texture;  // invalid: nothing to draw (a space)
  Render::RectF uv{};
  int left = 0;  // bitmap's left edge from the pen, pixels
  int top = 0;   // bitmap's top edge above the baseline, pixels
  int width = 0;
  int height = 0;
};

class GlyphAtlas {
 public:
  static constexpr int kDefaultPageSize = 1024;

  GlyphAtlas(Render::IRenderer& renderer, const FontSet& fonts, int pageSize = kDefaultPageSize);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // The glyph at a pixel size, widened by `outline` pixels when that is above 0.
  const AtlasGlyph& Glyph(int face, std::uint32_t glyphId, int pixelSize, int outline);
  int PageCount() const { return static_cast<int>(pages_.size()); }

 private:
  struct Page {
    Render::TextureId texture;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
  };
  AtlasGlyph Rasterise(int face, std::uint32_t glyphId, int pixelSize, int outline);
  bool Place(int width, int height, Render::TextureId& texture, Render::RectI& region);
  bool PlaceOn(Page& page, int width, int height, Render::RectI& region) const;

  Render::IRenderer& renderer_;
  const FontSet& fonts_;
  int pageSize_;
  std::vector<Page> pages_;
  std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
  void* stroker_ = nullptr;  // FT_Stroker
  std::vector<std::uint8_t> scratch_;
};

}  // namespace Engine::Text

/*
 * Turns a glyph request into a cached place on a texture page. A lookup that misses rasterises
 * through FreeType, optionally strokes the outline, finds room on the newest page and uploads the
 * coverage, and the result is then stored for later lookups. The stroker and the copy buffer are
 * shared by successive rasterisations. The fonts and the renderer are held by reference and must
 * outlive the atlas.
 */
#include "engine/text/glyph_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <string>

#include "engine/core/log.h"

namespace Engine::Text {

namespace {

constexpr int kPadding = 1;  // keeps neighbours from bleeding in under linear filtering

// Packs the glyph id into bits 0 to 31, outline from 36, size from 44 and face from 56. Sizes must
// stay below 4096, outlines and faces below 256, or two variants would share a key.
std::uint64_t Key(int face, std::uint32_t glyphId, int pixelSize, int outline) {
  return (static_cast<std::uint64_t>(face & 0xFF) << 56) | (static_cast<std::uint64_t>(pixelSize & 0xFFF) << 44) |
         (static_cast<std::uint64_t>(outline & 0xFF) << 36) | glyphId;
}

FT_Library LibraryOf(FT_Face face) { return face->glyph->library; }

}  // namespace

GlyphAtlas::GlyphAtlas(Render::IRenderer& renderer, const FontSet& fonts, int pageSize)
    : renderer_(renderer), fonts_(fonts), pageSize_(pageSize) {}

GlyphAtlas::~GlyphAtlas() {
  // The stroker belongs to the fonts' FreeType library, so it has to go while that library still
  // exists.
  if (stroker_) FT_Stroker_Done(static_cast<FT_Stroker>(stroker_));
  for (const Page& page : pages_) renderer_.DestroyTexture(page.texture);
}

const AtlasGlyph& GlyphAtlas::Glyph(int face, std::uint32_t glyphId, int pixelSize, int outline) {
  const std::uint64_t key = Key(face, glyphId, pixelSize, outline);
  const auto found = glyphs_.find(key);
  if (found != glyphs_.end()) return found->second;
  // Empty results are stored too, so a space or a failed glyph is not rasterised again. The
  // returned reference survives later insertions, as a rehash does not move the map's elements.
  return glyphs_.emplace(key, Rasterise(face, glyphId, pixelSize, outline)).first->second;
}

AtlasGlyph GlyphAtlas::Rasterise(int face, std::uint32_t glyphId, int pixelSize, int outline) {
  // The size is state of the shared face, so it must be set before the glyph is loaded.
  fonts_.PixelSize(face, pixelSize);
  const FT_Face ft = static_cast<FT_Face>(fonts_.FreeTypeFace(face));
  FT_Glyph glyph = nullptr;
  // Light hinting snaps to rows only, and for TrueType fonts it is the auto-hinter's, not the
  // font's own instructions: IPAGothic's take the underscore's only row away at 20, 28 and 37
  // pixels and a descender's last row at others. The advances stay HarfBuzz's, unhinted.
  if (FT_Load_Glyph(ft, glyphId, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0 || FT_Get_Glyph(ft->glyph, &glyph) != 0) {
    return {};
  }
  if (outline > 0 && glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
    if (!stroker_) FT_Stroker_New(LibraryOf(ft), reinterpret_cast<FT_Stroker*>(&stroker_));
    // The radius is in 64ths of a pixel: an outline of 2 gives 128.
    FT_Stroker_Set(static_cast<FT_Stroker>(stroker_), outline * 64, FT_STROKER_LINECAP_ROUND,
                   FT_STROKER_LINEJOIN_ROUND, 0);
    // Takes the outer border only, which fills as a solid, fatter glyph rather than a ring; the
    // original glyph is freed and replaced.
    FT_Glyph_StrokeBorder(&glyph, static_cast<FT_Stroker>(stroker_), false, true);
  }
  AtlasGlyph result;
  if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, true) == 0) {
    const FT_BitmapGlyph bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
    const FT_Bitmap& bitmap = bitmapGlyph->bitmap;
    result.left = bitmapGlyph->left;
    result.top = bitmapGlyph->top;
    result.width = static_cast<int>(bitmap.width);
    result.height = static_cast<int>(bitmap.rows);
    Render::RectI region;
    if (result.width > 0 && result.height > 0 && Place(result.width, result.height, result.texture, region)) {
      scratch_.resize(static_cast<std::size_t>(result.width * result.height));
      for (int y = 0; y < result.height; ++y) {
        // Rows are pitch bytes apart, which may exceed the width, so they are packed tightly for
        // the upload.
        const std::uint8_t* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        std::copy(row, row + result.width, scratch_.begin() + static_cast<std::ptrdiff_t>(y * result.width));
      }
      renderer_.UpdateTexture(result.texture, region, scratch_);
      const float page = static_cast<float>(pageSize_);
      result.uv = {static_cast<float>(region.x) / page, static_cast<float>(region.y) / page,
                   static_cast<float>(region.width) / page, static_cast<float>(region.height) / page};
    }
  }
  // Frees the bitmap as well, so it has to follow the copy.
  FT_Done_Glyph(glyph);
  return result;
}

bool GlyphAtlas::Place(int width, int height, Render::TextureId& texture, Render::RectI& region) {
  // Checked first, so that an oversized glyph opens no page; a 1024 page takes at most 1023 pixels
  // each way.
  if (width + kPadding > pageSize_ || height + kPadding > pageSize_) {
    Log::Warning("a glyph of " + std::to_string(width) + " x " + std::to_string(height) +
                 " pixels does not fit an atlas page; left out");
    return false;
  }
  if (pages_.empty() || !PlaceOn(pages_.back(), width, height, region)) {
    const Render::TextureId page = renderer_.CreateCoverageTexture(pageSize_, pageSize_);
    if (!page.Valid()) return false;
    pages_.push_back({page});
    // Cannot fail: the page is empty and the size was checked above.
    PlaceOn(pages_.back(), width, height, region);
  }
  texture = pages_.back().texture;
  return true;
}

// Shelf packing: glyphs of one size run along a shelf; a new shelf opens below the tallest.
bool GlyphAtlas::PlaceOn(Page& page, int width, int height, Render::RectI& region) const {
  if (page.shelfX + width + kPadding > pageSize_) {
    page.shelfY += page.shelfHeight;
    page.shelfX = 0;
    page.shelfHeight = 0;
  }
  if (page.shelfY + height + kPadding > pageSize_) return false;
  // Padding goes left and above only. A first glyph 20 wide covers columns 1 to 20 and the next
  // starts at 22, leaving 21 free.
  region = {page.shelfX + kPadding, page.shelfY + kPadding, width, height};
  page.shelfX += width + kPadding;
  page.shelfHeight = std::max(page.shelfHeight, height + kPadding);
  return true;
}

}  // namespace Engine::Text

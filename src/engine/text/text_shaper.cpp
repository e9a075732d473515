/*
 * Turns text into positioned glyphs for a given pixel size. UTF-8 is first decoded to code points,
 * Shape sizes the faces and cuts the text wherever the face changes, and ShapeSegment runs each
 * stretch through the one HarfBuzz buffer, appending to a common list. Since that buffer and the
 * font set's sizes are shared state, each call sets the size it needs before it shapes or
 * measures.
 */
#include "engine/text/text_shaper.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include "engine/core/utf8.h"

namespace Engine::Text {

namespace {

constexpr float kFixed = 64.0f;  // 26.6 fixed point

hb_buffer_t* Buffer(void* buffer) { return static_cast<hb_buffer_t*>(buffer); }

}  // namespace

std::u32string DecodeUtf8(std::string_view utf8) {
  std::u32string out;
  // A code point takes at least one byte, so the byte count is always room enough.
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    const Utf8::Decoded decoded = Utf8::Decode(utf8, pos);
    out.push_back(decoded.codePoint);
    pos += decoded.length;
  }
  return out;
}

TextShaper::TextShaper(const FontSet& fonts) : fonts_(fonts), buffer_(hb_buffer_create()) {}

TextShaper::~TextShaper() { hb_buffer_destroy(Buffer(buffer_)); }

std::vector<ShapedGlyph> TextShaper::Shape(std::string_view utf8, int pixelSize) {
  return Shape(DecodeUtf8(utf8), pixelSize);
}

std::vector<ShapedGlyph> TextShaper::Shape(std::u32string_view text, int pixelSize) {
  std::vector<ShapedGlyph> glyphs;
  glyphs.reserve(text.size());
  for (int face = 0; face < fonts_.FaceCount(); ++face) fonts_.PixelSize(face, pixelSize);
  std::size_t begin = 0;
  int face = text.empty() ? 0 : fonts_.FaceFor(text[0]);
  // The pass at i == size yields face -1, which closes the last segment: faces 0, 0, 1 give [0, 2)
  // at i = 2 and [2, 3) at i = 3. Empty text never enters the loop.
  for (std::size_t i = 1; i <= text.size(); ++i) {
    const int next = i < text.size() ? fonts_.FaceFor(text[i]) : -1;
    if (next == face) continue;
    ShapeSegment(text, begin, i, face, glyphs);
    begin = i;
    face = next;
  }
  return glyphs;
}

// Shapes text[begin, end) with the whole text as context, so clusters are code point indices.
void TextShaper::ShapeSegment(std::u32string_view text, std::size_t begin, std::size_t end, int face,
                              std::vector<ShapedGlyph>& out) {
  hb_buffer_t* buffer = Buffer(buffer_);
  hb_buffer_clear_contents(buffer);
  hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(text.data()), static_cast<int>(text.size()),
                      static_cast<unsigned>(begin), static_cast<int>(end - begin));
  // Clearing the buffer also dropped its direction, script and language, so they are guessed anew
  // for each segment.
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(static_cast<hb_font_t*>(fonts_.HarfBuzzFont(face)), buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
  for (unsigned i = 0; i < count; ++i) {
    // After shaping, codepoint holds a glyph index in the face, not a character. Ligatures and
    // decompositions make the glyph count differ from the character count.
    out.push_back({face, infos[i].codepoint, static_cast<float>(positions[i].x_advance) / kFixed,
                   static_cast<float>(positions[i].x_offset) / kFixed,
                   static_cast<float>(positions[i].y_offset) / kFixed, static_cast<int>(infos[i].cluster)});
  }
}

FontMetrics TextShaper::Metrics(int pixelSize) const {
  fonts_.PixelSize(0, pixelSize);
  const FT_Face face = static_cast<FT_Face>(fonts_.FreeTypeFace(0));
  // FreeType's descender is negative below the baseline, so it is negated: -320 becomes 5 pixels.
  return {static_cast<float>(face->size->metrics.ascender) / kFixed,
          -static_cast<float>(face->size->metrics.descender) / kFixed};
}

}  // namespace Engine::Text

// Shaping a run of text with HarfBuzz: which glyph of which font each character becomes, how
// far the pen moves, and which character (code point index) each glyph came from. The run is
// cut where the fallback font takes over, so every character is shaped by a font that has it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/font_set.h"

namespace Engine::Text {

struct ShapedGlyph {
  int face = 0;
  std::uint32_t glyphId = 0;
  float advance = 0;  // pixels
  float xOffset = 0;
  float yOffset = 0;
  int character = 0;  // code point index in the shaped text
};

struct FontMetrics {
  float ascender = 0;  // pixels above the baseline
  float descender = 0;  // pixels below it (positive)
};

class TextShaper {
 public:
  explicit TextShaper(const FontSet& fonts);
  ~TextShaper();
  TextShaper(const TextShaper&) = delete;
  TextShaper& operator=(const TextShaper&) = delete;

  std::vector<ShapedGlyph> Shape(std::u32string_view text, int pixelSize);
  std::vector<ShapedGlyph> Shape(std::string_view utf8, int pixelSize);
  FontMetrics Metrics(int pixelSize) const;

 private:
  void ShapeSegment(std::u32string_view text, std::size_t begin, std::size_t end, int face,
                    std::vector<ShapedGlyph>& out);

  const FontSet& fonts_;
  void* buffer_;  // hb_buffer_t, reused between runs
};

// The code points of UTF-8 text (malformed bytes become U+FFFD).
std::u32string DecodeUtf8(std::string_view utf8);

}  // namespace Engine::Text

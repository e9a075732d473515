// The fonts a game's text is drawn with, loaded by file path: the first font is the game's
// own (or Debian's Japanese gothic), the others are fallbacks asked, in order, for characters
// the first lacks. FreeType and HarfBuzz objects stay inside the .cpp.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Engine::Text {

struct FontLoadResult;

class FontSet {
 public:
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  // Loads each file; unreadable ones are logged and left out. Fails only when none loads.
  static FontLoadResult Load(const std::vector<std::string>& paths);
  // Debian's Japanese fonts, found through fontconfig by family name, else at their known paths.
  static std::vector<std::string> DefaultPaths();
  // A game's own font file (when it names one) ahead of the defaults, which then serve as fallbacks.
  static std::vector<std::string> PathsFor(const std::string& gameFont);

  int FaceCount() const;
  const std::string& Path(int face) const;
  // The first face that has a glyph for the character; 0 when none has (its missing glyph shows).
  int FaceFor(char32_t codePoint) const;
  // Whether some face has a glyph for the character (else it shows as the missing-glyph box).
  bool Covers(char32_t codePoint) const;
  // The FreeType face (FT_Face) and HarfBuzz font (hb_font_t*) of a face, for the engine's .cpp files.
  void* FreeTypeFace(int face) const;
  void* HarfBuzzFont(int face) const;
  // Sets the pixel size both libraries measure with; cheap when unchanged.
  void PixelSize(int face, int pixels) const;

 private:
  struct Impl;
  explicit FontSet(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

struct FontLoadResult {
  std::unique_ptr<FontSet> fonts;  // null on failure
  std::string error;
};

}  // namespace Engine::Text

/*
 * Opens font files with FreeType, pairs each with a HarfBuzz font over the same face, and answers
 * which face can draw a character. Candidate paths come from fontconfig or fixed locations; Load
 * turns them into a list in order of preference, and a face number is an index into that list. The
 * pixel size is state of the face, shared by whoever uses it, so PixelSize must be called before
 * glyphs are loaded or measured.
 */
#include "engine/text/font_set.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/log.h"

namespace Engine::Text {

namespace {

// Plain pointers, freed by Impl and not by the struct, so a copy owns nothing. A pixels of 0 means
// no size has been set yet.
struct Face {
  std::string path;
  FT_Face ft = nullptr;
  hb_font_t* hb = nullptr;
  int pixels = 0;
};

struct KnownFont {
  const char* family;
  const char* debianPath;
};

// Gothic first (the look of a message window), then a second family for what it lacks.
constexpr KnownFont kDefaultFonts[] = {
    {"IPAGothic", "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"},
    {"VL Gothic", "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf"},
    {"Noto Sans CJK JP", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"},
    {"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
};

// Returns the first file listed for the family, or an empty string when it is not installed.
// FcFontList lists real matches, where a best-match query would offer a substitute.
std::string FindByFamily(FcConfig* config, const char* family) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_STYLE, nullptr);
  FcFontSet* found = FcFontList(config, pattern, objects);
  std::string path;
  for (int i = 0; found && i < found->nfont && path.empty(); ++i) {
    FcChar8* file = nullptr;
    // The string belongs to the pattern, so it is copied before the font set is destroyed.
    if (FcPatternGetString(found->fonts[i], FC_FILE, 0, &file) == FcResultMatch) path = reinterpret_cast<char*>(file);
  }
  if (found) FcFontSetDestroy(found);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return path;
}

}  // namespace

struct FontSet::Impl {
  FT_Library library = nullptr;
  std::vector<Face> faces;
  // HarfBuzz fonts hold a reference to their FreeType face, so they go before it; the library goes
  // last because the faces live in it.
  ~Impl() {
    for (Face& face : faces) {
      hb_font_destroy(face.hb);
      FT_Done_Face(face.ft);
    }
    if (library) FT_Done_FreeType(library);
  }
};

FontSet::FontSet(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
FontSet::~FontSet() = default;

FontLoadResult FontSet::Load(const std::vector<std::string>& paths) {
  auto impl = std::make_unique<Impl>();
  if (FT_Init_FreeType(&impl->library) != 0) return {nullptr, "FreeType could not start"};
  for (const std::string& path : paths) {
    FT_Face ft = nullptr;
    if (FT_New_Face(impl->library, path.c_str(), 0, &ft) != 0) {
      Log::Warning("font " + path + " could not be read; left out");
      continue;
    }
    // A skipped file takes no number: with paths {bad, good}, the good font is face 0.
    impl->faces.push_back({path, ft, hb_ft_font_create_referenced(ft), 0});
  }
  if (impl->faces.empty()) return {nullptr, "none of the fonts could be read"};
  return {std::unique_ptr<FontSet>(new FontSet(std::move(impl))), {}};
}

std::vector<std::string> FontSet::DefaultPaths() {
  std::vector<std::string> paths;
  // A configuration of our own, dropped afterwards, so nothing of fontconfig stays in memory.
  FcConfig* config = FcInitLoadConfigAndFonts();
  for (const KnownFont& font : kDefaultFonts) {
    std::string path = config ? FindByFamily(config, font.family) : std::string{};
    std::error_code error;
    if (path.empty() && std::filesystem::exists(font.debianPath, error)) path = font.debianPath;
    if (!path.empty()) paths.push_back(path);
  }
  if (config) FcConfigDestroy(config);
  return paths;
}

std::vector<std::string> FontSet::PathsFor(const std::string& gameFont) {
  std::vector<std::string> paths;
  if (!gameFont.empty()) paths.push_back(gameFont);
  for (std::string& path : DefaultPaths()) {
    // A game font that is also a default is kept once, in front. Paths are compared as text.
    if (path != gameFont) paths.push_back(std::move(path));
  }
  return paths;
}

int FontSet::FaceCount() const { return static_cast<int>(impl_->faces.size()); }

const std::string& FontSet::Path(int face) const { return impl_->faces[static_cast<std::size_t>(face)].path; }

int FontSet::FaceFor(char32_t codePoint) const {
  for (std::size_t i = 0; i < impl_->faces.size(); ++i) {
    if (FT_Get_Char_Index(impl_->faces[i].ft, codePoint) != 0) return static_cast<int>(i);
  }
  return 0;
}

bool FontSet::Covers(char32_t codePoint) const {
  return std::any_of(impl_->faces.begin(), impl_->faces.end(),
                     [codePoint](const Face& face) { return FT_Get_Char_Index(face.ft, codePoint) != 0; });
}

void* FontSet::FreeTypeFace(int face) const { return impl_->faces[static_cast<std::size_t>(face)].ft; }

void* FontSet::HarfBuzzFont(int face) const { return impl_->faces[static_cast<std::size_t>(face)].hb; }

void FontSet::PixelSize(int face, int pixels) const {
  Face& entry = impl_->faces[static_cast<std::size_t>(face)];
  if (entry.pixels == pixels) return;
  FT_Set_Pixel_Sizes(entry.ft, 0, static_cast<FT_UInt>(pixels));
  // HarfBuzz caches the scale it read from the face, so it must be told after FreeType's size
  // changes, or shaping would go on with the old size.
  hb_ft_font_changed(entry.hb);
  entry.pixels = pixels;
}

}  // namespace Engine::Text

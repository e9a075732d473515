/*
 * Uploads decoded Y, U and V planes into two alternating sets of textures and sets up the material
 * that turns them into RGB. Prepare must succeed before Show has an effect. Show flips to the
 * other set, fills it and points the material's U and V samplers at it, while the Y texture
 * reaches the shader through the image that draws with Texture(). Release drops the textures but
 * keeps the material and the colour rows it holds.
 */
#include "engine/video/movie_textures.h"

#include <vector>

namespace Engine::Video {

namespace {

// All three planes are sampled at the picture's coordinates (0..1), whatever their size. The
// picture is opaque; the vertex colour tints and fades it as it does any premultiplied picture.
constexpr std::string_view kYuvFragment = R"(
uniform sampler2D _UTex;
uniform sampler2D _VTex;
uniform vec4 _ToRed;
uniform vec4 _ToGreen;
uniform vec4 _ToBlue;
void main() {
  vec4 yuv = vec4(texture(_MainTex, v_uv).r, texture(_UTex, v_uv).r, texture(_VTex, v_uv).r, 1.0);
  vec3 rgb = clamp(vec3(dot(yuv, _ToRed), dot(yuv, _ToGreen), dot(yuv, _ToBlue)), 0.0, 1.0);
  fragColor = vec4(rgb, 1.0) * v_color;
}
)";

// Black in video range, where Y starts at 16; chroma of 128 means no colour.
constexpr std::uint8_t kBlackLuma = 16;
constexpr std::uint8_t kNeutralChroma = 128;

}  // namespace

MovieTextures::MovieTextures(Render::IRenderer& renderer)
    : renderer_(renderer), material_(renderer.CreateMaterial("movie_yuv", kYuvFragment)) {}

MovieTextures::~MovieTextures() {
  Release();
  renderer_.DestroyMaterial(material_);
}

bool MovieTextures::Prepare(YuvLayout layout) {
  const bool sameSize = layout.width == layout_.width && layout.height == layout_.height;
  // Textures of the right size are kept, along with the picture they hold.
  if (sameSize && sets_[0].y.Valid()) return true;
  Release();
  layout_ = layout;
  for (PlaneSet& set : sets_) set = MakeSet();
  const bool made = sets_[0].v.Valid() && sets_[1].v.Valid();
  // Destroys whatever was made; without a Y texture Show then returns at once.
  if (!made) Release();
  shown_ = 0;
  if (made) Point(sets_[0]);
  return made;
}

MovieTextures::PlaneSet MovieTextures::MakeSet() const {
  const std::vector<std::uint8_t> luma(layout_.LumaBytes(), kBlackLuma);
  const std::vector<std::uint8_t> chroma(layout_.ChromaBytes(), kNeutralChroma);
  PlaneSet set;
  set.y = renderer_.CreateSingleChannelTexture(layout_.width, layout_.height, luma);
  if (!set.y.Valid()) return {};
  set.u = renderer_.CreateSingleChannelTexture(layout_.ChromaWidth(), layout_.ChromaHeight(), chroma);
  set.v = renderer_.CreateSingleChannelTexture(layout_.ChromaWidth(), layout_.ChromaHeight(), chroma);
  return set;
}

void MovieTextures::Show(std::span<const std::uint8_t> planes, YuvColor color) {
  if (!sets_[0].y.Valid() || planes.size() < layout_.TotalBytes()) return;
  // Flipped before writing, so the upload goes to the set that was not shown last.
  shown_ = 1 - shown_;
  const PlaneSet& set = sets_[shown_];
  const Render::RectI luma{0, 0, layout_.width, layout_.height};
  const Render::RectI chroma{0, 0, layout_.ChromaWidth(), layout_.ChromaHeight()};
  renderer_.UpdateTexture(set.y, luma, planes.first(layout_.LumaBytes()));
  renderer_.UpdateTexture(set.u, chroma, planes.subspan(layout_.UOffset(), layout_.ChromaBytes()));
  renderer_.UpdateTexture(set.v, chroma, planes.subspan(layout_.VOffset(), layout_.ChromaBytes()));
  Point(set);
  // color_ is empty at first, so the first picture sets the rows; later ones do so only when
  // matrix or range changes.
  if (color_ != color) {
    const YuvToRgbRows rows = YuvToRgb(color);
    renderer_.SetVector(material_, "_ToRed", rows[0]);
    renderer_.SetVector(material_, "_ToGreen", rows[1]);
    renderer_.SetVector(material_, "_ToBlue", rows[2]);
    color_ = color;
  }
}

void MovieTextures::Point(const PlaneSet& set) {
  renderer_.SetTexture(material_, "_UTex", set.u);
  renderer_.SetTexture(material_, "_VTex", set.v);
}

void MovieTextures::Release() {
  for (PlaneSet& set : sets_) {
    for (Render::TextureId texture : {set.y, set.u, set.v}) {
      if (texture.Valid()) renderer_.DestroyTexture(texture);
    }
    set = {};
  }
  layout_ = {};
  shown_ = 0;
}

}  // namespace Engine::Video

// The textures a movie's pictures are shown in: its Y, U and V planes in single-channel
// textures, and the material that turns them into RGB while the picture is drawn. Two sets take
// turns, so a picture is never written into textures that the frame drawn last still reads (a
// software rasteriser would first wait for that frame to be finished).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "engine/render/renderer.h"
#include "engine/video/yuv_picture.h"

namespace Engine::Video {

class MovieTextures {
 public:
  explicit MovieTextures(Render::IRenderer& renderer);
  ~MovieTextures();
  MovieTextures(const MovieTextures&) = delete;
  MovieTextures& operator=(const MovieTextures&) = delete;

  // Textures for pictures of this size, black; those of another size are replaced. False when
  // the renderer refused them (nothing is then shown).
  bool Prepare(YuvLayout layout);
  // Writes a picture (planes as YuvLayout lays them out) into the set not shown last, and
  // shows that one.
  void Show(std::span<const std::uint8_t> planes, YuvColor color);
  // The Y plane of the set shown: the texture an image draws with Material(). Invalid before
  // Prepare.
  Render::TextureId Texture() const { return sets_[shown_].y; }
  Render::MaterialId Material() const { return material_; }
  // Destroys the textures; the material stays for the next movie.
  void Release();

 private:
  struct PlaneSet {
    Render::TextureId y, u, v;
  };

  PlaneSet MakeSet() const;
  void Point(const PlaneSet& set);

  Render::IRenderer& renderer_;
  Render::MaterialId material_;
  YuvLayout layout_;
  std::array<PlaneSet, 2> sets_{};
  std::size_t shown_ = 0;
  std::optional<YuvColor> color_;  // the matrix the material holds
};

}  // namespace Engine::Video

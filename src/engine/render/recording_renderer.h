// A renderer for tests and benchmarks that keeps textures in memory: created textures, every upload
// with its region, and the pixels as they stand, so atlas packing and glyph pixels can be read.
#pragma once

#include <map>
#include <vector>

#include "engine/render/renderer.h"

namespace Engine::Text::Testing {

// Texture ids come from one counter with generation 1, and the index alone is the key into
// `textures`. Drawing, materials and read-backs are stubs returning empty values, so tests can
// observe only creation, uploads, sizes and destruction.
class RecordingRenderer final : public Render::IRenderer {
 public:
  struct Texture {
    int width = 0, height = 0;
    bool premultiplied = false;
    std::vector<std::uint8_t> pixels;
    // CreateTexture's initializer ends at `pixels` and relies on this default of 4 for RGBA.
    int bytesPerPixel = 4;  // 1 for a single-channel or coverage texture
    bool coverage = false;
  };
  struct Upload {
    Render::TextureId texture;
    Render::RectI region;
  };

  Render::TextureId CreateTexture(int width, int height, std::span<const std::uint8_t> rgba,
                                  bool premultiplied) override {
    const Render::TextureId id{nextId_++, 1};
    textures[id.index] = {width, height, premultiplied, {rgba.begin(), rgba.end()}};
    return id;
  }
  Render::TextureId CreateSingleChannelTexture(int width, int height, std::span<const std::uint8_t> values) override {
    const Render::TextureId id{nextId_++, 1};
    textures[id.index] = {width, height, true, {values.begin(), values.end()}, 1};
    return id;
  }
  // Starts at zero coverage, since the vector value-initialises its bytes.
  Render::TextureId CreateCoverageTexture(int width, int height) override {
    const Render::TextureId id{nextId_++, 1};
    textures[id.index] = {width, height, true, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height)), 1, true};
    return id;
  }
  // Hands out an id without a `textures` entry, so Size or UpdateTexture on it throws
  // std::out_of_range from map::at.
  Render::TextureId CreateSolidTexture(Color) override { return {nextId_++, 1}; }
  // The upload is recorded before the look-up, so it stays listed even when at() throws for an
  // unknown id. The region must lie inside the texture, and `pixels` must hold all its rows.
  void UpdateTexture(Render::TextureId texture, Render::RectI region, std::span<const std::uint8_t> pixels) override {
    uploads.push_back({texture, region});
    Texture& target = textures.at(texture.index);
    const int size = target.bytesPerPixel;
    for (int y = 0; y < region.height; ++y) {
      for (int x = 0; x < region.width * size; ++x) {
        // Source rows are packed to the region, target rows to the texture. In an RGBA texture 10
        // wide, a region at x 2, y 3 starts at byte (3 * 10 + 2) * 4 = 128.
        target.pixels[static_cast<std::size_t>(((region.y + y) * target.width + region.x) * size + x)] =
            pixels[static_cast<std::size_t>(y * region.width * size + x)];
      }
    }
  }
  // Destroying an unknown id does nothing, and earlier entries in `uploads` remain.
  void DestroyTexture(Render::TextureId texture) override { textures.erase(texture.index); }
  Render::TextureSize Size(Render::TextureId texture) const override {
    const Texture& t = textures.at(texture.index);
    return {t.width, t.height};
  }
  Render::TextureId WhiteTexture() const override { return {}; }
  Render::TextureId CreateRenderTarget(int, int) override { return {nextId_++, 1}; }
  Render::MaterialId CreateMaterial(std::string_view, std::string_view) override { return {}; }
  void DestroyMaterial(Render::MaterialId) override {}
  void SetFloat(Render::MaterialId, std::string_view, float) override {}
  void SetVector(Render::MaterialId, std::string_view, Render::Vector4) override {}
  void SetColor(Render::MaterialId, std::string_view, Color) override {}
  void SetTexture(Render::MaterialId, std::string_view, Render::TextureId) override {}
  void Draw(const Render::DrawList&, Render::TextureId) override {}
  Render::TextureId CaptureFrame() override { return {}; }
  std::vector<std::uint8_t> ReadStagePixels() override { return {}; }
  std::vector<std::uint8_t> ReadTexturePixels(Render::TextureId) override { return {}; }
  int LastDrawCalls() const override { return 0; }

  std::map<std::uint32_t, Texture> textures;
  std::vector<Upload> uploads;

 private:
  // Starts at 1 because index 0 means no texture.
  std::uint32_t nextId_ = 1;
};

}  // namespace Engine::Text::Testing

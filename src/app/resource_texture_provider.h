// Textures by asset name for the UI canvas: found through the resource layer, decoded,
// premultiplied and uploaded once, then kept until a new scene releases those nothing uses. A
// name that cannot be loaded or decoded gets the magenta fallback, so the mistake shows.
// Pictures the script will soon show can be decoded ahead on a worker; the picture is the same
// whichever way it came, only the frame that asks for it no longer decodes it.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/image/image_decode_queue.h"
#include "engine/render/renderer.h"
#include "engine/ui/texture_provider.h"

namespace App {

class ResourceTextureProvider : public Engine::UI::ITextureProvider {
 public:
  using Visit = std::function<void(Engine::Render::TextureId)>;
  // Calls its argument once for every texture reference held by what is drawn (every graphic
  // of the canvas, shown or not); several references to one texture count several times.
  using UsageScan = std::function<void(const Visit&)>;

  explicit ResourceTextureProvider(Engine::Render::IRenderer& renderer) : renderer_(renderer) {}
  Engine::UI::TextureLookup Find(std::string_view name) override;
  Engine::UI::TextureLookup Probe(std::string_view name) override;
  std::vector<Engine::UI::TextureRef> FindFolder(std::string_view folder) override;

  // Destroys every cached texture with no reference: none found by the scan and none retained.
  // Without a scan nothing is known to be unused, and nothing is released.
  void ReleaseUnused() override;
  // At most kDecodingAhead pictures are decoded ahead at once; the rest are left to Find.
  void Expect(std::span<const std::string> names, bool decodeAhead) override;
  // Uploads the pictures decoded ahead that are ready, freeing their pixels (once a frame).
  void Poll();
  void SetUsageScan(UsageScan scan) { scan_ = std::move(scan); }
  // For holders outside the canvas (a cache of pictures about to be shown): a retained name is
  // kept until it is released as often.
  void Retain(std::string_view name);
  void Release(std::string_view name);

  std::size_t CachedCount() const { return cache_.size(); }
  // Asked for ahead and not yet uploaded.
  std::size_t DecodingAhead() const { return decoding_.size(); }

  static constexpr std::size_t kDecodingAhead = 2;

 private:
  Engine::UI::TextureRef Fallback();
  Engine::UI::TextureLookup Lookup(std::string_view name, bool reportMissing);
  // The picture decoded and uploaded; not found when the bytes are not a picture.
  Engine::UI::TextureLookup Upload(const std::vector<std::uint8_t>& bytes, const std::string& fileName);
  Engine::UI::TextureLookup Upload(Engine::Image& image);
  void DecodeAhead(const std::string& name);

  Engine::Render::IRenderer& renderer_;
  std::unordered_map<std::string, Engine::UI::TextureLookup> cache_;
  std::unordered_set<std::string> untold_;  // names not found and not yet told of
  std::unordered_map<std::string, int> retained_;
  std::optional<Engine::UI::TextureRef> fallback_;
  UsageScan scan_;
  std::unordered_set<std::string> expected_;  // kept through the next release
  std::unordered_map<std::string, Engine::ImageDecodeQueue::Ticket> decoding_;
  // Made at the first picture decoded ahead; last, so that its worker stops first.
  std::unique_ptr<Engine::ImageDecodeQueue> decoder_;
};

}  // namespace App

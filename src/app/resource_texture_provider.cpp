#include "app/resource_texture_provider.h"

#include "engine/core/log.h"
#include "engine/image/image_decoder.h"
#include "persist/asset_types.h"
#include "persist/resource_manager.h"

namespace App {

// Made on first need and held outside the cache, so clearing the cache never touches it.
Engine::UI::TextureRef ResourceTextureProvider::Fallback() {
  if (!fallback_) {
    Engine::Image image = Engine::FallbackImage();
    const auto id = renderer_.CreateTexture(image.width, image.height, image.pixels, image.premultiplied);
    fallback_ = Engine::UI::TextureRef{id, {image.width, image.height}};
  }
  return *fallback_;
}

Engine::UI::TextureLookup ResourceTextureProvider::Find(std::string_view name) { return Lookup(name, true); }

Engine::UI::TextureLookup ResourceTextureProvider::Probe(std::string_view name) { return Lookup(name, false); }

Engine::UI::TextureLookup ResourceTextureProvider::Lookup(std::string_view name, bool reportMissing) {
  const std::string key(name);
  Poll();
  // Half decoded on the worker already: waiting for it is quicker than starting again.
  if (const auto ahead = decoding_.find(key); ahead != decoding_.end()) decoder_->Wait(ahead->second);
  auto it = cache_.find(key);
  if (it == cache_.end()) {
    Engine::UI::TextureLookup lookup{Fallback(), false};
    const auto asset = ResourceManager::LoadResource<ADV::Manager::TextureAsset>(name);
    if (asset.Asset()) {
      lookup = Upload(asset.Asset()->bytes, asset.Asset()->fileName);
    } else {
      untold_.insert(key);
    }
    it = cache_.emplace(key, lookup).first;
  }
  // Told once, to the first caller that does not look elsewhere too: a probe's miss stays quiet
  // and does not hide the miss of a later look-up.
  if (reportMissing && untold_.erase(key) != 0) {
    Engine::Log::Here(Engine::Log::Level::Error, "picture not found: " + key + " (" +
                                                     ResourceManager::Tried<ADV::Manager::TextureAsset>(name) + ")");
  }
  return it->second;
}

Engine::UI::TextureLookup ResourceTextureProvider::Upload(const std::vector<std::uint8_t>& bytes,
                                                          const std::string& fileName) {
  Engine::DecodeResult decoded = Engine::DecodeImage(bytes, fileName);
  if (!decoded.Ok()) return {Fallback(), false};
  return Upload(decoded.image);
}

Engine::UI::TextureLookup ResourceTextureProvider::Upload(Engine::Image& image) {
  Engine::Premultiply(image);
  const auto id = renderer_.CreateTexture(image.width, image.height, image.pixels, true);
  if (!id.Valid()) return {Fallback(), false};
  return {Engine::UI::TextureRef{id, {image.width, image.height}}, true};
}

void ResourceTextureProvider::Expect(std::span<const std::string> names, bool decodeAhead) {
  Poll();
  for (const std::string& name : names) {
    expected_.insert(name);
    if (decodeAhead && !cache_.contains(name) && !decoding_.contains(name) && decoding_.size() < kDecodingAhead) {
      DecodeAhead(name);
    }
  }
}

void ResourceTextureProvider::DecodeAhead(const std::string& name) {
  // A name that is not found is left to Find, which reports it with the names it tried.
  const auto asset = ResourceManager::LoadResource<ADV::Manager::TextureAsset>(name);
  if (!asset.Asset()) return;
  if (!decoder_) {
    decoder_ = std::make_unique<Engine::ImageDecodeQueue>(1);
    decoder_->SetPremultiply(true);
    decoder_->SetQuiet(true);
  }
  decoding_[name] = decoder_->Submit(asset.Asset()->fileName, asset.Asset()->bytes, [this, name](Engine::DecodeResult&& decoded) {
    decoding_.erase(name);
    // A file that does not decode is decoded again by Find, which tells of it where it is used.
    if (decoded.Ok() && !cache_.contains(name)) cache_.emplace(name, Upload(decoded.image));
  });
}

void ResourceTextureProvider::Poll() {
  if (!decoding_.empty()) decoder_->Poll();
}

std::vector<Engine::UI::TextureRef> ResourceTextureProvider::FindFolder(std::string_view folder) {
  std::vector<Engine::UI::TextureRef> frames;
  auto assets = ResourceManager::LoadAllResources<ADV::Manager::SpriteAsset>(folder);
  if (!assets.Asset()) return frames;
  for (const ADV::Manager::SpriteAsset& file : *assets.Asset()) {
    // Keyed by the file's own path: a frame is not a name the file table knows.
    const std::string key = "\n" + file.fileName;
    auto it = cache_.find(key);
    if (it == cache_.end()) it = cache_.emplace(key, Upload(file.bytes, file.fileName)).first;
    // A frame that could not be loaded is left out instead of shown as the fallback, so the list
    // can be shorter than the folder.
    if (it->second.found) frames.push_back(it->second.texture);
  }
  return frames;
}

void ResourceTextureProvider::Retain(std::string_view name) { ++retained_[std::string(name)]; }

void ResourceTextureProvider::Release(std::string_view name) {
  const auto it = retained_.find(std::string(name));
  if (it == retained_.end()) return;
  // The entry goes at zero because ReleaseUnused only asks whether the name is present. After two
  // Retain calls, one Release leaves 1 and the texture stays.
  if (--it->second <= 0) retained_.erase(it);
}

void ResourceTextureProvider::ReleaseUnused() {
  if (!scan_) return;
  std::unordered_map<std::uint32_t, int> references;
  scan_([&references](Engine::Render::TextureId id) {
    if (id.Valid()) ++references[id.index];
  });
  for (auto it = cache_.begin(); it != cache_.end();) {
    const Engine::UI::TextureLookup& lookup = it->second;
    // The fallback is shared by every missing name and is never released.
    const bool owned = lookup.found && lookup.texture.id.Valid();
    const bool kept = retained_.contains(it->first) || expected_.contains(it->first);
    if (!owned || references.contains(lookup.texture.id.index) || kept) {
      ++it;
      continue;
    }
    renderer_.DestroyTexture(lookup.texture.id);
    it = cache_.erase(it);
  }
  // Missing names are looked up again next time: the file may have arrived with an archive.
  std::erase_if(cache_, [](const auto& entry) { return !entry.second.found; });
  expected_.clear();
}

}  // namespace App

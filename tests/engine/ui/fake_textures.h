// A texture provider for tests: a few names with fixed handles and sizes; anything else gets
// the magenta fallback (handle 99) and counts as not found.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/texture_provider.h"

namespace Engine::UI::Testing {

class FakeTextures final : public ITextureProvider {
 public:
  static constexpr std::uint32_t kFallback = 99;

  FakeTextures() {
    textures_["panel"] = {{1, 1}, {64, 64}};
    textures_["portrait"] = {{2, 1}, {600, 1000}};
    textures_["background"] = {{3, 1}, {1280, 720}};
  }
  TextureLookup Find(std::string_view name) override {
    asked.emplace_back(name);
    const auto it = textures_.find(std::string(name));
    if (it == textures_.end()) return {{{kFallback, 1}, {8, 8}}, false};
    return {it->second, true};
  }
  std::vector<std::string> asked;

 private:
  std::map<std::string, TextureRef> textures_;
};

}  // namespace Engine::UI::Testing

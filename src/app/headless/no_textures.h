// Pictures for a canvas that is never drawn: every name is found and none is read, so a
// headless game screen builds its layout without touching image files. A frame folder holds as
// many (empty) pictures as the game's folder has files, so animations take the same frames.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/ui/texture_provider.h"

namespace App {

class NoTextures final : public Engine::UI::ITextureProvider {
 public:
  Engine::UI::TextureLookup Find(std::string_view) override { return {{}, true}; }
  std::vector<Engine::UI::TextureRef> FindFolder(std::string_view folder) override {
    return std::vector<Engine::UI::TextureRef>(folderSize ? folderSize(folder) : 0);
  }
  // The number of pictures in a resource folder; none set: folders are empty.
  std::function<std::size_t(std::string_view folder)> folderSize;
};

}  // namespace App

// Pictures for a canvas that is never drawn: every name is found and none is read, so a
// headless game screen builds its layout without touching image files.
#pragma once

#include <string_view>

#include "engine/ui/texture_provider.h"

namespace App {

class NoTextures final : public Engine::UI::ITextureProvider {
 public:
  Engine::UI::TextureLookup Find(std::string_view) override { return {{}, true}; }
};

}  // namespace App

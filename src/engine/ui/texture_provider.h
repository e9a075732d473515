// How the canvas and the screens get textures by name without knowing files or the GPU: the
// game's image loader answers in the real program, a fake in tests. A name that cannot be found
// gets the provider's fallback picture, so that the mistake shows on screen.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/render_types.h"

namespace Engine::UI {

struct TextureRef {
  Render::TextureId id;  // invalid: the plain white texture
  Render::TextureSize size;
  friend bool operator==(const TextureRef& a, const TextureRef& b) {
    return a.id == b.id && a.size.width == b.size.width && a.size.height == b.size.height;
  }
};

struct TextureLookup {
  TextureRef texture;  // the fallback when not found
  bool found = false;
};

class ITextureProvider {
 public:
  virtual ~ITextureProvider() = default;
  virtual TextureLookup Find(std::string_view name) = 0;
  // As Find, for a caller that tries several places in turn: a name missing here is expected
  // and is not reported.
  virtual TextureLookup Probe(std::string_view name) { return Find(name); }
  // The pictures of a resource folder, in the order the resource loader lists them; none when
  // the folder has none or the provider has no folders.
  virtual std::vector<TextureRef> FindFolder(std::string_view /*folder*/) { return {}; }
  // Destroys the textures nothing draws with any more (a new scene starts); a provider that
  // keeps nothing does nothing.
  virtual void ReleaseUnused() {}
  // The script will soon ask for these pictures: they are kept through the next ReleaseUnused
  // even if nothing draws with them yet, and with `decodeAhead` those not loaded are decoded
  // meanwhile off the caller's thread (skipping, where a decode would hold up the frame). A
  // hint: nothing is reported, and a provider may ignore it.
  virtual void Expect(std::span<const std::string> /*names*/, bool /*decodeAhead*/) {}
};

}  // namespace Engine::UI

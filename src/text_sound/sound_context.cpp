#include "text_sound/sound_context.h"

#include "engine/core/log.h"

namespace ADV::Manager {

Engine::Audio::ClipHandle SoundContext::LoadClip(std::string_view name, bool introLoop) {
  // The loader says why a clip is missing, with the names it tried; it is asked once a name, so
  // that a sound a loop plays again and again is told of once.
  if (!loadClip || missing_.contains(name)) return nullptr;
  Engine::Audio::ClipHandle clip = loadClip(name, introLoop);
  if (!clip) missing_.emplace(name);
  return clip;
}

// The defaults are static, so the returned reference stays valid.
const PlaySettings& SoundContext::Settings() const {
  static const PlaySettings kDefaults;
  return settings ? *settings : kDefaults;
}

}  // namespace ADV::Manager

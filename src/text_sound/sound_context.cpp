#include "text_sound/sound_context.h"

#include "engine/core/log.h"

namespace ADV::Manager {

Engine::Audio::ClipHandle SoundContext::LoadClip(std::string_view name, bool introLoop) {
  Engine::Audio::ClipHandle clip = loadClip ? loadClip(name, introLoop) : nullptr;
  if (!clip && missing_.emplace(name).second) {
    Engine::Log::Here(Engine::Log::Level::Warning, "sound: no " + std::string(introLoop ? "music track" : "sound") + " named '" +
                         std::string(name) + "'; it plays nothing");
  }
  return clip;
}

const PlaySettings& SoundContext::Settings() const {
  static const PlaySettings kDefaults;
  return settings ? *settings : kDefaults;
}

}  // namespace ADV::Manager

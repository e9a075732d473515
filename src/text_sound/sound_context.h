// What every sound channel of the game screen shares: how clips are loaded, the player's
// settings, the interpreter's skip state, which character a file belongs to, and who hears of
// the starts and stops of each channel. The owner fills it in; the channels only read it.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "interpreter/game_screen_services.h"

namespace Engine {
class FrameLoop;
}

namespace ADV::Manager {

struct SoundContext {
  using ClipLoader = std::function<Engine::Audio::ClipHandle(std::string_view name, bool introLoop)>;
  using Listener = std::function<void(std::string_view what, std::string_view channel, const std::string& file)>;

  Engine::FrameLoop* loop = nullptr;
  // A null handle is a missing asset.
  ClipLoader loadClip;
  // True while the external resource folder is in use: music is then a plain clip on the
  // plain player instead of an intro/loop track.
  std::function<bool()> plainMusic;
  // The character number of a sound's file name; -1 for none.
  std::function<int(std::string_view fileName)> characterNo;
  // The interpreter's skip value, none when no interpreter exists.
  std::function<std::optional<int>()> interpreterSkip;
  const PlaySettings* settings = nullptr;
  // "start" and "stop" with the channel's name ("bgm0", "se1", "voice0") and the file.
  Listener listener;

  // The clip of that name; a missing one is asked of the loader (which logs why) only once.
  Engine::Audio::ClipHandle LoadClip(std::string_view name, bool introLoop);
  bool UsePlainMusic() const { return plainMusic && plainMusic(); }
  int CharacterNo(std::string_view fileName) const { return characterNo ? characterNo(fileName) : -1; }
  float VoiceFactor(int character) const { return Settings().GetCharacterVoiceVolume(character); }
  bool IsMute(int character) const { return Settings().GetCharacterVoiceIsMute(character); }
  const PlaySettings& Settings() const;
  void Report(std::string_view what, std::string_view channel, const std::string& file) const {
    if (listener) listener(what, channel, file);
  }

 private:
  std::set<std::string, std::less<>> missing_;
};

}  // namespace ADV::Manager

/*
 * Copies the player's settings, field by field, into the struct the interpreter reads, and works
 * out where a game's settings file lies without creating anything.
 */
#include "app/play_settings_of.h"

#include <cstdlib>

namespace App {

ADV::Manager::PlaySettings PlaySettingsOf(const ADV::Manager::UserSettingsManager& settings) {
  ADV::Manager::PlaySettings play;
  play.bgmVolume = settings.BGMVolume;
  play.seVolume = settings.SEVolume;
  play.voiceVolume = settings.VoiceVolume;
  play.movieVolume = settings.MovieVolume;
  play.skipType = static_cast<int>(settings.SkipType);
  play.skipSpeed = settings.SkipSpeed;
  play.autoModeWaitTimeBasic = settings.AutoModeWaitTimeBasic;
  play.autoModeWaitTimeChar = settings.AutoModeWaitTimeChar;
  play.isCancelSkipAfterShowChoices = settings.IsCancelSkipAfterShowChoices;
  play.textShowInterval = settings.TextShowInterval;
  play.isSetAlreadyReadTextColor = settings.IsSetAlreadyReadTextColor;
  play.voiceCut = settings.VoiceCut;
  play.bgmAutoAdjust = settings.BGMAutoAdjust;
  play.characterVoiceVolumeList = settings.CharacterVoiceVolumeList;
  play.characterVoiceMuteList = settings.CharacterVoiceMuteList;
  return play;
}

std::filesystem::path SettingsFile(const std::string& dataDir, const std::string& gameId) {
  constexpr const char* kFileName = "settings.txt";
  // A given folder is used as it is, without the game's id, so two games given the same folder
  // share one file.
  if (!dataDir.empty()) return std::filesystem::path(dataDir) / kFileName;
  // A relative XDG_CONFIG_HOME is to be ignored.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
    return std::filesystem::path(xdg) / "advplay" / gameId / kFileName;
  }
  const char* home = std::getenv("HOME");
  // With neither variable usable the path is relative to the working directory: for the game
  // "demo" it is ./.config/advplay/demo/settings.txt.
  return std::filesystem::path(home ? home : ".") / ".config/advplay" / gameId / kFileName;
}

}  // namespace App

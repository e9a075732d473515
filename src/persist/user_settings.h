// The player's preferences as plain values, one member per settings key (the member names are
// the keys). The settings manager holds the current values and a copy as the defaults.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace ADV::Manager {

struct UserSettings {
  enum class SkipModeType { All = 0, ReadTextOnly = 1 };
  enum class AutoQuickSaveType { None = 0, SaveAtChoice = 1, SaveAtChapter = 2, All = 3 };

  // Character lists when the game's configuration gives none.
  static constexpr std::size_t kDefaultCharacterCount = 8;

  float BGMVolume = 0.4f;
  float VoiceVolume = 1.0f;
  float SEVolume = 1.0f;
  float SystemSEVolume = 1.0f;
  float MovieVolume = 0.4f;
  bool VoiceCut = false;
  bool BGMAutoAdjust = false;
  float TextShowInterval = 0.016f;  // seconds between two letters of the reveal
  int SkipSpeed = 5;                // the skip value skip mode runs with: frames per message
  float AutoModeWaitTimeBasic = 0.5f;
  float AutoModeWaitTimeChar = 0.07f;
  float WindowTransparency = 1.0f;
  bool IsSetOutlineText = true;
  bool IsSetAlreadyReadTextColor = true;
  SkipModeType SkipType = SkipModeType::ReadTextOnly;
  bool IsCancelSkipAfterShowChoices = false;
  AutoQuickSaveType AutoQuickSave = AutoQuickSaveType::All;
  bool IsVibrate = false;
  // By character number; the last entry serves every number outside the list.
  std::vector<float> CharacterVoiceVolumeList = std::vector<float>(kDefaultCharacterCount, 1.0f);
  std::vector<bool> CharacterVoiceMuteList = std::vector<bool>(kDefaultCharacterCount, false);
  float SaveDataScrollPosition = 0.0f;  // of the save/load list, 0 to 1; never reset
  std::string ForceTouchBehaviour = "オート";  // the menu button a hard press triggers
};

}  // namespace ADV::Manager

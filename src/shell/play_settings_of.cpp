/*
 * Copies the player's settings field by field into the record the playing screens read; the result
 * is a snapshot, so a later change to the settings shows only after another call.
 */
#include "shell/play_settings_of.h"

ADV::Manager::PlaySettings PlaySettingsOf(const ADV::Manager::UserSettingsManager& settings) {
  ADV::Manager::PlaySettings play;
  play.bgmVolume = settings.BGMVolume;
  play.seVolume = settings.SEVolume;
  play.voiceVolume = settings.VoiceVolume;
  play.movieVolume = settings.MovieVolume;
  // Handed over as a plain number, so its values must mean the same on both sides.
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

// Feeds arbitrary bytes to the settings file reader and the player's settings on top of it.
// Besides memory errors it traps when a guarantee breaks: every key read is one the file can
// hold, what Format writes reads back the same without a problem, and the settings that come
// out are in range with their lists at their configured length.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/core/log.h"
#include "quiet_log.h"
#include "engine/fs/key_value_store.h"
#include "engine/fs/key_value_text.h"
#include "persist/user_settings_manager.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckRoundTrip(const Engine::KeyValueEntries& entries) {
  const auto again = Engine::KeyValueText::Parse(Engine::KeyValueText::Format(entries));
  Check(again.problemCount == 0);
  Check(again.entries == entries);
}

void CheckSettings(const Engine::KeyValueEntries& entries) {
  Engine::KeyValueStore store;
  for (const auto& [key, value] : entries) {
    if (const auto* whole = std::get_if<std::int32_t>(&value)) Check(store.SetInt(key, *whole));
    if (const auto* number = std::get_if<float>(&value)) Check(store.SetFloat(key, *number));
    if (const auto* text = std::get_if<std::string>(&value)) Check(store.SetString(key, *text));
  }
  ADV::Manager::UserSettingsManager settings(store);
  settings.CharacterVoiceVolumeList = {1.0f, 0.5f, 1.0f};
  settings.Init();
  const auto inUnit = [](float v) { return v >= 0 && v <= 1; };
  Check(inUnit(settings.BGMVolume) && inUnit(settings.VoiceVolume) && inUnit(settings.SEVolume));
  Check(inUnit(settings.SystemSEVolume) && inUnit(settings.MovieVolume) && inUnit(settings.WindowTransparency));
  Check(inUnit(settings.SaveDataScrollPosition));
  Check(std::isfinite(settings.TextShowInterval) && settings.TextShowInterval >= 0);
  Check(std::isfinite(settings.AutoModeWaitTimeBasic) && settings.AutoModeWaitTimeBasic >= 0);
  Check(std::isfinite(settings.AutoModeWaitTimeChar) && settings.AutoModeWaitTimeChar >= 0);
  Check(settings.SkipSpeed >= 1);
  Check(settings.CharacterVoiceVolumeList.size() == 3);
  Check(settings.CharacterVoiceMuteList.size() == ADV::Manager::UserSettings::kDefaultCharacterCount);
  for (float volume : settings.CharacterVoiceVolumeList) Check(inUnit(volume));
  Check(settings.GetCharacterVoiceVolume(-1) == settings.CharacterVoiceVolumeList.back());
  Check(settings.SaveAllSettings());  // in memory: nothing to fail
  CheckRoundTrip(store.Entries());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::QuietLog();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto parsed = Engine::KeyValueText::Parse(text);
  Check(parsed.problems.size() <= Engine::KeyValueText::kMaxProblems);
  Check(parsed.problemCount >= parsed.problems.size());
  for (const auto& [key, value] : parsed.entries) {
    Check(Engine::KeyValueText::IsValidKey(key));
    if (const auto* number = std::get_if<float>(&value)) Check(std::isfinite(*number));
  }
  CheckRoundTrip(parsed.entries);
  CheckSettings(parsed.entries);
  return 0;
}

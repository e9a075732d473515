// Feeds arbitrary bytes to the game.json reader and starts what a game starts from it: the
// character tables with their voice patterns, and the player's settings with the game's voice
// volumes as their defaults. Besides memory errors it traps when a guarantee breaks: the id is
// one a folder may be named, the asset scale is finite, a voice file maps to a character whose
// pattern is there, and each character's voice volume lies in 0..1.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fs/key_value_store.h"
#include "persist/definitions.h"
#include "persist/game_config.h"
#include "persist/user_settings_manager.h"
#include "quiet_log.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckId(const std::string& id) {
  if (id.empty()) return;
  Check(id != "." && id != "..");
  for (const char c : id) Check(std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '-' || c == '_');
}

// Voice files as scripts name them: the game's own names, each character's name and picture
// name as a file, and a few that match nothing or everything. A look-up tries every pattern and
// a backtracking pattern may take a while on each file, so the look-ups are bounded in all: a
// game asks once per voice played, not thousands of times.
std::vector<std::string> VoiceFiles(const DefinitionsConfig& tables) {
  constexpr std::size_t kMaxSearches = 4000;
  const std::size_t most = std::max<std::size_t>(1, kMaxSearches / std::max<std::size_t>(1, tables.characterVoiceName.size()));
  std::vector<std::string> files{"voice/mio_0001", "", "ren_0002.ogg", "\xE3\x81\x82\xFF", std::string(64, 'a')};
  for (const auto* list : {&tables.characterNameNumberList, &tables.characterSpriteList, &tables.characterVoiceName}) {
    for (std::size_t i = 0; i < list->size() && i < 16; ++i) files.push_back((*list)[i].substr(0, 64) + "_0001");
  }
  if (files.size() > most) files.resize(most);
  return files;
}

void CheckDefinitions(const DefinitionsConfig& tables, ADV::Manager::UserSettingsManager& settings) {
  const Definitions definitions(tables);
  Check(Definitions::Instance() == &definitions);
  for (const std::string& file : VoiceFiles(tables)) {
    const int character = definitions.GetCharacterNo(file);
    Check(character >= -1 && character < static_cast<int>(tables.characterVoiceName.size()));
    if (character >= 0) Check(!tables.characterVoiceName[std::size_t(character)].empty());
    const float volume = settings.GetCharacterVoiceVolume(character);
    Check(volume >= 0.0f && volume <= 1.0f);
    (void)settings.GetCharacterVoiceIsMute(character);
  }
  for (std::size_t i = 0; i < tables.characterNameNumberList.size() && i < 64; ++i) {
    const auto sprite = definitions.GetCharacterSprite(tables.characterNameNumberList[i]);
    Check(!sprite || !sprite->empty());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::QuietLog();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  GameConfig::Loaded loaded = GameConfig::Parse(text, "game.json");
  Check(loaded.config.has_value() != !loaded.error.empty());
  if (!loaded.config) return 0;
  const GameConfig& config = *loaded.config;
  Check(config.json != nullptr);
  CheckId(config.id);
  Check(std::isfinite(config.assetScale));
  Check(std::find(config.cgLists.begin(), config.cgLists.end(), std::string()) == config.cgLists.end());

  // As the runner starts the player's settings from the game's defaults.
  Engine::KeyValueStore store;
  ADV::Manager::UserSettingsManager settings(store);
  if (!config.characterVoiceVolumeList.empty()) settings.CharacterVoiceVolumeList = config.characterVoiceVolumeList;
  if (!config.characterVoiceMuteList.empty()) settings.CharacterVoiceMuteList = config.characterVoiceMuteList;
  if (!config.forceTouchBehaviour.empty()) settings.ForceTouchBehaviour = config.forceTouchBehaviour;
  settings.Init();
  Check(config.characterVoiceVolumeList.empty() ||
        settings.CharacterVoiceVolumeList.size() == config.characterVoiceVolumeList.size());
  CheckDefinitions(config.definitions, settings);
  Check(Definitions::Instance() == nullptr);
  Check(settings.SaveAllSettings());
  return 0;
}

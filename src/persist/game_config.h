// The game's configuration, read from game.json in the game folder: what the app and the
// interpreter need to start a game, the character tables, the CG lists, and the whole parsed
// document for the sections that later parts of the program read.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/log.h"
#include "persist/definitions_config.h"

struct GameConfig {
  std::string id;  // names the game's data folder: letters, digits, '.', '-', '_'
  std::string title;
  std::string initialScript;
  int initialLine = 0;
  int maxLogItemCount = -1;  // -1: no limit
  bool debugMode = false;
  float assetScale = 1.0f;
  std::string externalResourcePath;
  bool readExternalResource = false;
  std::string font;  // a font file in the game folder that texts use first; "" for the defaults
  DefinitionsConfig definitions;
  std::vector<std::string> cgLists;
  // The first values of the player's per-character voice settings, by character number;
  // empty when the game gives none.
  std::vector<float> characterVoiceVolumeList;
  std::vector<bool> characterVoiceMuteList;
  // The first choice of the menu button that a hard press triggers; "" for the built-in one.
  std::string forceTouchBehaviour;
  std::shared_ptr<const nlohmann::json> json;  // the whole document; never null once read

  struct Loaded;
  // Unknown members are ignored; a member of the wrong type keeps its default, with a
  // warning. Fails only when the text is not a JSON object.
  static Loaded Parse(std::string_view jsonText, std::string_view origin = "game.json");
  // Refuses what is not a regular file of at most kMaxFileBytes.
  static Loaded Load(const std::filesystem::path& file);
  static constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;
  // The id of a game whose game.json gives none: the folder's name with every other character
  // made '_', or "game" when no letter or digit is left.
  static std::string DefaultId(const std::filesystem::path& gameFolder);
};

struct GameConfig::Loaded {
  std::optional<GameConfig> config;
  std::string error;  // why there is none
  Engine::Log::Location where;  // of the error: the file, with the line and column of a JSON error
};

// The player's settings as the game screen reads them. The interpreter keeps a view of its own
// (it sits beside the settings, not above them); the app copies the settings into it at start
// and again whenever the settings are saved.
#pragma once

#include <filesystem>
#include <string>

#include "interpreter/game_screen_services.h"
#include "persist/user_settings_manager.h"

namespace App {

ADV::Manager::PlaySettings PlaySettingsOf(const ADV::Manager::UserSettingsManager& settings);

// `settings.txt` in `dataDir` when one is given, else in the user's config folder for the game
// ($XDG_CONFIG_HOME, else ~/.config, then advplay/<gameId>/).
std::filesystem::path SettingsFile(const std::string& dataDir, const std::string& gameId);

}  // namespace App

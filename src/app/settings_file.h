// Where the player's settings file lies.
#pragma once

#include <filesystem>
#include <string>

namespace App {

// `settings.txt` in `dataDir` when one is given, else in the user's config folder for the game
// ($XDG_CONFIG_HOME, else ~/.config, then advplay/<gameId>/).
std::filesystem::path SettingsFile(const std::string& dataDir, const std::string& gameId);

}  // namespace App

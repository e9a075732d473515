/*
 * Takes the folder from the first source that applies, in the order given folder, XDG_CONFIG_HOME,
 * HOME, and only builds the path: nothing is created or checked on disk.
 */
#include "app/settings_file.h"

#include <cstdlib>

namespace App {

std::filesystem::path SettingsFile(const std::string& dataDir, const std::string& gameId) {
  constexpr const char* kFileName = "settings.txt";
  if (!dataDir.empty()) return std::filesystem::path(dataDir) / kFileName;
  // A relative XDG_CONFIG_HOME is to be ignored.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
    return std::filesystem::path(xdg) / "advplay" / gameId / kFileName;
  }
  const char* home = std::getenv("HOME");
  // With HOME unset the path starts at the working directory, as in
  // ./.config/advplay/demo/settings.txt.
  return std::filesystem::path(home ? home : ".") / ".config/advplay" / gameId / kFileName;
}

}  // namespace App

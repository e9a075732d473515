// What the player is playing: the script, its title, subtitle and route, as the `title`
// command last set them. Saves carry a copy so that the slot list can show where a save is.
#pragma once

#include <optional>
#include <string>

namespace ADV::Manager {

struct Scenario {
  std::optional<std::string> Name;
  std::optional<std::string> Title;
  std::optional<std::string> Subtitle;
  std::optional<std::string> Route;

  static Scenario GetClone(const Scenario& org) { return org; }
  bool operator==(const Scenario&) const = default;
};

}  // namespace ADV::Manager

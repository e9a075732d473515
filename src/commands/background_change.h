// What `bg` and `scene` share: the message window goes first, then the background changes (or
// is erased, or stays for the sub-actions that do not touch it); the picture's name joins the
// player's list of seen images.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/simple_command.h"

namespace ADV::Commands::BackgroundChange {

enum class Kind { Show, Erase, Keep };

// What a sub-action does to the background; `scene` knows only "erase".
Kind KindOf(std::string_view subAction, bool isScene);

struct Request {
  Kind kind = Kind::Show;
  std::string file;
  std::optional<std::string> mask;
  float seconds = 0;
  bool changeScene = false;
};

// Hides the window, then changes the stage as asked; `next` when the transition is over. Without
// a stage the script goes on at once.
void Start(ADV::Manager::ADVManager& manager, const Request& request, Next next);
// The pictures a `bg` or `scene` line shows (the background and its mask), as written.
std::vector<std::string> PicturesOf(const ScriptCommand& command, bool isScene);
// Adds `file` to the seen images of the global data, once.
void RememberSeen(ADV::Manager::ADVManager& manager, const std::optional<std::string>& file);

}  // namespace ADV::Commands::BackgroundChange

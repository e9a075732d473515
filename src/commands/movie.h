// `movie`: a movie shown full screen in the story; the script waits for its end, which comes at
// its last frame or from the taps its mode allows, and the movie is then recorded as seen.
#pragma once

#include <optional>
#include <string>

#include "commands/simple_command.h"

namespace ADV::Commands {

class Movie : public NamedCommand<1> {
 public:
  Movie() : NamedCommand<1>({"movie"}) {}
  void Call(const ScriptCommand& command, Next next, int skip) override;

  // The taps that end a movie of this MODE (0 = taps do nothing); none for a MODE that is not
  // one of 0 to 3.
  static std::optional<int> TapsToEnd(int mode, bool seen);
  // FILE without its folder and extension.
  static std::string MovieName(const std::string& file);
};

}  // namespace ADV::Commands

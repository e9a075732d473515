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
  ~Movie() override { endOfMovie_.Dispose(); }
  void Call(const ScriptCommand& command, Next next, int skip) override;

  // The taps that end a movie of this MODE (0 = taps do nothing); none for a MODE that is not
  // one of 0 to 3.
  static std::optional<int> TapsToEnd(int mode, bool seen);
  // FILE without its folder and extension.
  static std::string MovieName(const std::string& file);

 private:
  // The wait for the end of the movie being shown; it ends itself at the first end.
  Engine::Rx::Subscription endOfMovie_;
};

}  // namespace ADV::Commands

// An input file played into whatever takes the player's input (the game screen, or the screens
// around it): at the start of each frame, the events of that frame, in order, until one of them
// ends the run. A click on a UI element that is not there stops the run, told as FILE:LINE of the
// input file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/headless/input_script.h"
#include "game_screen/game_screen.h"

namespace App {

class InputScriptPlayer {
 public:
  // Where the events go.
  struct Target {
    std::function<std::int64_t()> frame;
    // The run is over: no more events are applied.
    std::function<bool()> stopped;
    // Applies one event; the reason it could not be, else "".
    std::function<std::string(const InputEvent& event)> apply;
    // Ends the run after an event that could not be applied.
    std::function<void()> stop;
  };

  explicit InputScriptPlayer(Target target) : target_(std::move(target)) {}
  explicit InputScriptPlayer(ADV::Screens::GameScreen& game);

  // `file` names the input file in what is told of its lines.
  void Schedule(std::vector<InputEvent> events, std::string file) {
    events_ = std::move(events);
    file_ = std::move(file);
    next_ = 0;
  }
  void Play();
  // Why the run was stopped: "FILE:LINE: error: ..."; empty while it goes on.
  const std::string& Problem() const { return problem_; }

 private:
  Target target_;
  std::vector<InputEvent> events_;
  std::string file_;
  std::size_t next_ = 0;
  std::string problem_;
};

}  // namespace App

// An input file played into the game screen's input: at the start of each frame, the events
// of that frame, in order, until one of them quits the game. A click on a UI element that is not
// there stops the run, told as FILE:LINE of the input file.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/headless/input_script.h"
#include "game_screen/game_screen.h"

namespace App {

class InputScriptPlayer {
 public:
  explicit InputScriptPlayer(ADV::Screens::GameScreen& game) : game_(game) {}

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
  ADV::Screens::GameScreen& game_;
  std::vector<InputEvent> events_;
  std::string file_;
  std::size_t next_ = 0;
  std::string problem_;
};

}  // namespace App

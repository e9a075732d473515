// An input file played into the game screen: at the start of each frame, the events of that
// frame, in order, until one of them quits the game.
#pragma once

#include <cstddef>
#include <vector>

#include "app/headless/input_script.h"
#include "game_screen/game_screen.h"

namespace App {

class InputScriptPlayer {
 public:
  explicit InputScriptPlayer(ADV::Screens::GameScreen& game) : game_(game) {}

  void Schedule(std::vector<InputEvent> events) {
    events_ = std::move(events);
    next_ = 0;
  }
  void Play() {
    while (next_ < events_.size() && events_[next_].frame <= game_.Frame() && !game_.HasQuit()) {
      game_.Apply(events_[next_++]);
    }
  }

 private:
  ADV::Screens::GameScreen& game_;
  std::vector<InputEvent> events_;
  std::size_t next_ = 0;
};

}  // namespace App

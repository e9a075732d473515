// The auto player (--auto): answers every wait of the game screen as a player would, at the
// start of each frame: a tap once the line is fully shown, the given answers at the choices.
#pragma once

#include <cstddef>
#include <vector>

#include "game_screen/game_screen.h"

namespace App {

class AutoPlayer {
 public:
  // `answers`: those taken at the successive choices, answer 0 after the last.
  AutoPlayer(ADV::Screens::GameScreen& game, std::vector<int> answers)
      : game_(game), answers_(std::move(answers)) {}

  void Play();

 private:
  void AnswerChoice();

  ADV::Screens::GameScreen& game_;
  std::vector<int> answers_;
  std::size_t nextAnswer_ = 0;
};

}  // namespace App

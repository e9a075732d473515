#include "app/headless/auto_player.h"

#include <string>

#include "engine/core/log.h"

namespace App {

void AutoPlayer::Play() {
  if (game_.Choices().IsOpen()) AnswerChoice();
  // A tap once the line is fully shown, none that only completes it.
  if (game_.Clicks().IsWaitingForClick() && game_.Window().IsTextComplete()) game_.Clicks().OnPointerClick();
}

void AutoPlayer::AnswerChoice() {
  const std::size_t turn = nextAnswer_++;
  const int answer = turn < answers_.size() ? answers_[turn] : 0;
  if (game_.Choices().Choose(answer)) return;
  Engine::Log::Warning("choice " + std::to_string(turn + 1) + " offers no answer " + std::to_string(answer) +
                       ": answer 0 is taken");
  game_.Choices().Choose(0);
}

}  // namespace App

/*
 * Feeds scheduled events to the target as their frames come up, and ends the run at the first one
 * that cannot be applied.
 */
#include "app/headless/input_script_player.h"

#include "engine/core/log.h"

namespace App {

InputScriptPlayer::InputScriptPlayer(ADV::Screens::GameScreen& game)
    : InputScriptPlayer(Target{.frame = [&game] { return game.Frame(); },
                               .stopped = [&game] { return game.HasQuit(); },
                               .apply = [&game](const InputEvent& event) { return game.Input().Apply(event); },
                               .stop = [&game] { game.Stop(); }}) {}

void InputScriptPlayer::Play() {
  // Relies on events sorted by frame. An event whose frame has already passed is still applied,
  // and stopped() is asked again before each one.
  while (next_ < events_.size() && events_[next_].frame <= target_.frame() && !target_.stopped()) {
    const InputEvent& event = events_[next_++];
    const std::string problem = target_.apply(event);
    if (problem.empty()) continue;
    const Engine::Log::Location where{file_, event.line};
    problem_ = Engine::Log::Entry{Engine::Log::Level::Error, &where, problem}.Text();
    target_.stop();
  }
}

}  // namespace App

#include "app/headless/input_script_player.h"

#include "engine/core/log.h"

namespace App {

void InputScriptPlayer::Play() {
  while (next_ < events_.size() && events_[next_].frame <= game_.Frame() && !game_.HasQuit()) {
    const InputEvent& event = events_[next_++];
    const std::string problem = game_.Input().Apply(event);
    if (problem.empty()) continue;
    const Engine::Log::Location where{file_, event.line};
    problem_ = Engine::Log::Entry{Engine::Log::Level::Error, &where, problem}.Text();
    game_.Stop();
  }
}

}  // namespace App

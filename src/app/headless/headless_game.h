// The game screen on the recording services, with the input script and the auto player: what
// the runner and the scenario tests drive. The screen's own composition is GameScreen's; this
// only gives it the services of a run that records itself.
#pragma once

#include <vector>

#include "app/headless/auto_player.h"
#include "app/headless/headless_services.h"
#include "app/headless/input_script_player.h"
#include "game_screen/game_screen.h"

namespace App {

// The services are a base, so that they are made before the game screen and go after it.
class HeadlessGame : private HeadlessServices, public ADV::Screens::GameScreen {
 public:
  struct Options : ADV::Screens::GameScreen::Options, RecordingOptions {
    bool autoPlay = false;
    // With autoPlay: the answers taken at the successive choices, answer 0 after the last.
    std::vector<int> answers;
  };

  HeadlessGame(Options options, ADV::Manager::IScriptResources& resources);
  ~HeadlessGame() { Shutdown(); }

  using GameScreen::Loop;
  // `file` names the input file in what is told of its lines.
  void Schedule(std::vector<InputEvent> events, std::string file = "input") {
    input_.Schedule(std::move(events), std::move(file));
  }
  // Why the input file stopped the run ("FILE:LINE: error: ..."); empty when it did not.
  const std::string& InputProblem() const { return input_.Problem(); }
  TraceWriter& Trace() { return HeadlessServices::Trace(); }
  // The store in memory, used when the options give no store of their own.
  MemorySaveStore& Saves() { return HeadlessServices::Saves(); }
  // The game screen's dump with what the stand-ins recorded.
  nlohmann::ordered_json DumpState() const;

 private:
  InputScriptPlayer input_;
  AutoPlayer autoPlayer_;
};

}  // namespace App

/*
 * Joins a game screen to the recording services, with scripted input and, if autoPlay is set,
 * automatic answers run at each frame's start; the state dump merges both sides.
 */
#include "app/headless/headless_game.h"

namespace App {

HeadlessGame::HeadlessGame(Options options, ADV::Manager::IScriptResources& resources)
    : HeadlessServices(options, [this] { return Frame(); }, options.screenshot),
      GameScreen(options, For(resources)),
      input_(*this),
      autoPlayer_(*this, options.answers) {
  OnFrameStart([this] { input_.Play(); });
  if (options.autoPlay) OnFrameStart([this] { autoPlayer_.Play(); });
}

nlohmann::ordered_json HeadlessGame::DumpState() const {
  nlohmann::ordered_json dump = GameScreen::DumpState();
  AddToDump(dump, !DrawnFromLayout(), !OnMixer());
  return dump;
}

}  // namespace App

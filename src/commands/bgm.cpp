/*
 * Finds the channel by the line's number and acts on it. Only a fade-out hands `next` to the
 * channel; the other paths continue at once.
 */
#include "commands/bgm.h"

#include "text_sound/sound_manager.h"

namespace ADV::Commands {

void Bgm::Call(const ScriptCommand& command, Next next, int skip) {
  ADV::Manager::ADVManager& manager = Manager();
  ADV::Manager::SoundManager* sounds = manager.Services().soundChannels;
  ADV::Manager::BGMController* channel = sounds ? sounds->GetBGM(command.number) : nullptr;
  // A skip value of 0 marks a rebuild, a positive one the player's skipping.
  if (channel == nullptr || skip == 0 || !manager.IsLoadEnd()) {
    next();
    return;
  }
  if (command.subAction == "fadeout") {
    const float seconds = command.GetTime(500);
    // The default 0.5 s becomes 0.125 s while skipping.
    channel->Fadeout(skip > 0 ? seconds * kSkipFadeFactor : seconds, std::move(next));
    return;
  }
  if (command.subAction == "stop") {
    channel->Stop();
  } else {
    const std::string file = command.Get("FILE", "");
    // The same music goes on rather than start again.
    if (!file.empty() && file != channel->GetBGMState().FileName) channel->Play(file);
  }
  next();
}

}  // namespace ADV::Commands

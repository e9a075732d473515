/*
 * Offers the command to SE::CallShared first and, when that returns false, plays FILE itself; a
 * skip of 0 or an empty FILE plays nothing, yet next still runs.
 */
#include "commands/stream_se.h"

#include "commands/se.h"
#include "text_sound/sound_manager.h"

namespace ADV::Commands {

void StreamSE::Call(const ScriptCommand& command, Next next, int skip) {
  ADV::Manager::SoundManager* sounds = Manager().Services().soundChannels;
  ADV::Manager::SoundController* channel = sounds ? sounds->GetStreamSE(command.number) : nullptr;
  if (SE::CallShared(channel, command, next, skip)) return;
  const std::string file = command.Get("FILE", "");
  if (skip != 0 && !file.empty()) channel->Play(file);
  next();
}

}  // namespace ADV::Commands

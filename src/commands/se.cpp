/*
 * Runs the sound effect verbs on the channel chosen by the command's number. Call lets CallShared
 * deal with a missing channel, fades and stops first, and then plays the file unless the skip is
 * zero.
 */
#include "commands/se.h"

#include "text_sound/sound_manager.h"

namespace ADV::Commands {

// True means next has been called or moved away, so the caller must return without using it. False
// leaves next untouched and guarantees a channel that is not null.
bool SE::CallShared(ADV::Manager::SoundController* channel, const ScriptCommand& command, Next& next, int skip) {
  if (channel == nullptr) {
    next();
    return true;
  }
  if (command.subAction == "fadeout") {
    // Only normal play takes time; the script goes on when the fade has ended.
    channel->Fadeout(skip == -1 ? command.GetTime(500) : 0.0f, std::move(next));
    return true;
  }
  if (command.subAction == "stop") {
    channel->Stop();
    next();
    return true;
  }
  return false;
}

void SE::Call(const ScriptCommand& command, Next next, int skip) {
  ADV::Manager::SoundManager* sounds = Manager().Services().soundChannels;
  ADV::Manager::SoundController* channel = sounds ? sounds->GetSE(command.number) : nullptr;
  if (CallShared(channel, command, next, skip)) return;
  if (command.subAction != "wait") {
    const std::string file = command.Get("FILE", "");
    if (skip != 0 && !file.empty()) channel->Play(file);
  }
  next();
}

}  // namespace ADV::Commands

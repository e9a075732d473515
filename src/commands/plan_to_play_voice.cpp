#include "commands/plan_to_play_voice.h"

#include "text_sound/sound_manager.h"

namespace ADV::Commands {

void PlanToPlayVoice::Call(const ScriptCommand& command, Next next, int) {
  ADV::Manager::ADVManager& manager = Manager();
  const std::string file = command.Get("FILE", "");
  ADV::Manager::SoundManager* sounds = manager.Services().soundChannels;
  if (ADV::Manager::SoundController* channel = sounds ? sounds->GetVoice(command.Get<int>("ID", 0)) : nullptr) {
    // A channel that holds the file already keeps it as it is.
    channel->LoadSoundState(ADV::Manager::SoundState{file, true});
  }
  if (manager.IsLoadEnd() && !file.empty()) manager.PlanToPlayVoiceList.push_back(file);
  next();
}

}  // namespace ADV::Commands

/*
 * Pauses or resumes one music channel, channel 0 unless CHANNEL is given. Without a sound manager
 * or a channel it does nothing, and the script goes on.
 */
#include "commands/gen3/suspend_bgm.h"

#include "text_sound/sound_manager.h"

namespace ADV::Commands::Gen3 {

void SuspendBGM::Call(const ScriptCommand& command, Next next, int) {
  ADV::Manager::SoundManager* sounds = Manager().Services().soundChannels;
  if (ADV::Manager::BGMController* channel = sounds ? sounds->GetBGM(command.Get<int>("CHANNEL", 0)) : nullptr) {
    if (command.Get<bool>("SUSPEND", true)) {
      channel->Pause();
    } else {
      channel->UnPause();
    }
  }
  next();
}

}  // namespace ADV::Commands::Gen3

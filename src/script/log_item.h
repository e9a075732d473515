// One message as the backlog and the saves hold it. The last item of a save's log is the
// save's position: script, line, the scene to restart from, the call stack and the sounds.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "script/sound_state.h"
#include "script/stack_frame.h"

namespace ADV::Manager {

struct LogItem {
  std::string CharaName;
  std::string Text;
  std::string ScriptFileName;
  int StartLineNumber = 0;
  int LineNumber = 0;
  std::vector<std::string> VoiceFileName;
  std::vector<StackFrame> StackFrames;  // bottom first; back() is the top
  ADV::Manager::BGMState BGMState;
  SoundState streamSEState;
  std::string ChoiceSelect;
  std::string ChoiceAnswer;
  std::vector<int> Choices;
};

// Log items are shared between the log and the saves built from it: a continued message
// that grows the last item's text grows it in both.
using LogItemPtr = std::shared_ptr<LogItem>;

}  // namespace ADV::Manager

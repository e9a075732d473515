// Where the callers on a saved call stack go back to in the scripts as they are now. A frame
// keeps the line of its caller's `call`; a patch that inserts or removes lines above that call
// would send the caller back to the wrong line. The call is found again by the script it
// calls, and the save files stay as they are.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "script/script_parser.h"
#include "script/stack_frame.h"

namespace ADV::Manager {

class CallStackRelocator {
 public:
  enum class Outcome {
    AtSavedLine,  // the saved line still calls the script the frame above runs
    Moved,        // a call of that script was found at another line
    Missing,      // the caller calls that script nowhere now: it returns to the saved line
    NoScript,     // the caller's script cannot be read: the frame stays as saved
  };
  struct Relocated {
    StackFrame frame;  // with the line the caller goes back to now
    Outcome outcome = Outcome::AtSavedLine;
    int savedLine = 0;
  };
  // The text of a script by the name a frame keeps; none when it cannot be read.
  using ScriptTexts = std::function<std::optional<std::string>(const std::string& name)>;

  explicit CallStackRelocator(ScriptTexts texts) : texts_(std::move(texts)) {}

  // `frames` bottom first, as a log item keeps them. The top frame called `playingScript`,
  // whose play resumes at `playingLine`; each frame below called the script of the one above.
  // Of several calls of the same script, one whose label starts nearest above the point the
  // called script has reached is taken, and of those the one nearest the saved line (the
  // upper one on a tie).
  std::vector<Relocated> Relocate(const std::vector<StackFrame>& frames, const std::string& playingScript,
                                  int playingLine);

 private:
  struct Call {
    int lineNumber;
    std::string scriptName;  // the called script as the reader names it
    std::string label;
  };
  struct Script {
    ADV::Common::ScriptParser reader;
    std::vector<Call> calls;  // in line order
  };

  // Read and indexed once per name; null when the text cannot be read.
  Script* Find(const std::string& name);
  // The line a call of `label` starts after in `callee`: 0 for none, the script's length
  // when the label is missing.
  static int EntryLine(Script& callee, const std::string& label);
  std::vector<const Call*> OfNearestEntry(std::vector<const Call*> candidates, const std::string& calleeName,
                                         int calleeLine);
  Relocated RelocateFrame(const StackFrame& frame, const std::string& calleeName, int calleeLine);

  ScriptTexts texts_;
  std::map<std::string, std::unique_ptr<Script>> scripts_;
};

}  // namespace ADV::Manager

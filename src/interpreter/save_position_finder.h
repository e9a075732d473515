// Where a saved position lies in the script as it is now. A save keeps a line number; a
// patch that inserts or removes lines above it would make the save resume at the wrong
// line. The saved log item's text finds its message again; the save files stay as they are.
#pragma once

#include <string>
#include <vector>

#include "script/log_item.h"
#include "script/script_parser.h"

namespace ADV::Manager {

class SavePositionFinder {
 public:
  enum class Outcome {
    AtSavedLine,  // the saved line still holds the saved text
    Moved,        // the text was found at another line
    Missing,      // no line holds the text: resume at the saved scene line
  };
  struct ResumePoint {
    int lineNumber = 0;       // the line to resume at (the pc of a resume)
    int startLineNumber = 0;  // the scene line to rebuild from; 0: search upwards
    Outcome outcome = Outcome::AtSavedLine;
  };

  // Indexes the messages, questions and scene lines of the script the reader has loaded.
  explicit SavePositionFinder(const ADV::Common::ScriptParser& loaded);

  // The position of `item` in the indexed script. Of several lines with the text, the one
  // nearest the saved line wins (the upper one on a tie).
  ResumePoint Find(const LogItem& item) const;

 private:
  struct Entry {
    int lineNumber;
    std::string text;  // as a log item keeps it
  };

  void Index(const ADV::Common::ScriptParser& loaded);
  int SceneLineAbove(int lineNumber) const;

  std::vector<Entry> entries_;  // in line order
  std::vector<int> sceneLines_;  // in line order
  int lineCount_ = 0;
};

}  // namespace ADV::Manager

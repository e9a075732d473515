#include "interpreter/save_position_finder.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "script/message_markup.h"

namespace ADV::Manager {

using ADV::Common::ScriptCommand;
using ADV::Common::ScriptParser;

namespace {

// A message part that ends in '.' or '&' continues in the next message: the log keeps one
// item for the whole run, with the parts' texts joined.
bool StripContinuation(std::string& text) {
  if (text.empty() || (text.back() != '.' && text.back() != '&')) return false;
  text.pop_back();
  return true;
}

}  // namespace

SavePositionFinder::SavePositionFinder(const ScriptParser& loaded) { Index(loaded); }

void SavePositionFinder::Index(const ScriptParser& loaded) {
  lineCount_ = loaded.LineCount();
  // A reader of its own over the loaded lines: their numbering is the loaded script's, and
  // header lines are already blank there.
  ScriptParser reader = loaded.Rewound();
  std::optional<std::size_t> continuing;  // the entry that the next message part extends
  while (const std::optional<ScriptCommand> command = reader.Next()) {
    if (command->action == "scene") {
      sceneLines_.push_back(command->lineNumber);
      continuing.reset();
    } else if (command->action == "select") {
      entries_.push_back(Entry{command->lineNumber, command->Get("OUTLINE").value_or("")});
    } else if (command->action == "message") {
      std::string part = ADV::Common::ConvertMessageMarkup(command->Get("MESSAGE").value_or(""));
      const bool continues = StripContinuation(part);
      if (continuing) {
        entries_[*continuing].text += part;
      } else {
        entries_.push_back(Entry{command->lineNumber, part});
      }
      if (continues && !continuing) continuing = entries_.size() - 1;
      if (!continues) continuing.reset();
    }
  }
}

int SavePositionFinder::SceneLineAbove(int lineNumber) const {
  const auto after = std::upper_bound(sceneLines_.begin(), sceneLines_.end(), lineNumber - 1);
  return after == sceneLines_.begin() ? 0 : *std::prev(after);
}

SavePositionFinder::ResumePoint SavePositionFinder::Find(const LogItem& item) const {
  const Entry* nearest = nullptr;
  for (const Entry& entry : entries_) {
    if (entry.text != item.Text) continue;
    if (entry.lineNumber == item.LineNumber) {
      return ResumePoint{item.LineNumber, item.StartLineNumber, Outcome::AtSavedLine};
    }
    if (!nearest || std::abs(entry.lineNumber - item.LineNumber) < std::abs(nearest->lineNumber - item.LineNumber)) {
      nearest = &entry;
    }
  }
  if (nearest) return ResumePoint{nearest->lineNumber, SceneLineAbove(nearest->lineNumber), Outcome::Moved};
  // The scene line as saved, kept inside the script in case it has become shorter.
  const int scene = std::clamp(item.StartLineNumber, 0, lineCount_);
  return ResumePoint{scene, scene, Outcome::Missing};
}

}  // namespace ADV::Manager

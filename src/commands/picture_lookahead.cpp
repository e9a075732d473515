/*
 * Collects picture names by letting the parser read ahead and asking each matching command's own
 * class which pictures it uses. The list keeps script order without duplicates, and reading ends
 * at a limit or at the next scene change.
 */
#include "commands/picture_lookahead.h"

#include <algorithm>

#include "commands/background_change.h"
#include "commands/bustshot.h"

namespace ADV::Commands {

std::vector<std::string> PictureLookahead::From(const ADV::Common::ScriptParser& parser, int from) {
  std::vector<std::string> names;
  auto add = [&names](std::vector<std::string> found) {
    for (std::string& name : found) {
      // The limit is tested for each name because one command may bring several when the list is
      // nearly full.
      if (names.size() < kPictures && std::find(names.begin(), names.end(), name) == names.end()) {
        names.push_back(std::move(name));
      }
    }
  };
  const auto wanted = [](std::string_view keyword) {
    return keyword == "scene" || keyword == "bg" || keyword == "bustshot" || keyword == "sprite";
  };
  parser.ReadAhead(from, kLines, wanted, [&](const ScriptCommand& command) {
    const bool isScene = command.action == "scene";
    if (command.action == "bustshot" || command.action == "sprite") {
      add(Bustshot::PicturesOf(command));
    } else {
      add(BackgroundChange::PicturesOf(command, isScene));
    }
    // The next scene change reads ahead for itself.
    const bool nextScene = isScene && command.lineNumber - 1 > from;
    return !nextScene && names.size() < kPictures;
  });
  return names;
}

}  // namespace ADV::Commands

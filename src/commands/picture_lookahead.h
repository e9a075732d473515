// The pictures the script will soon show, read from its text without running it: from the line
// being run up to and including the next scene change, within a bounded reach. A scene change
// hands them to the picture cache, which keeps them through its release and, while skipping,
// decodes the missing ones on a worker before the frame that shows them. A branch not taken may
// name a picture that is never shown: this is a hint, never a promise.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "script/script_parser.h"

namespace ADV::Commands {

class PictureLookahead {
 public:
  static constexpr int kLines = 1000;
  static constexpr std::size_t kPictures = 12;

  // The distinct picture names from loaded line `from` (an index) on, in the order they come.
  static std::vector<std::string> From(const ADV::Common::ScriptParser& parser, int from);
};

}  // namespace ADV::Commands

// `advplay keywords`: every keyword the game screen has a handler for, one a line, sorted: what
// a game can use, and what the demo game's end-to-end check expects it to use.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace App {

class KeywordTool {
 public:
  // The keywords of the game screen's handler table, sorted.
  static std::vector<std::string> Keywords();
  static int Run(std::ostream& out);
};

}  // namespace App

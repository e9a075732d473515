#include "app/keyword_tool.h"

#include <algorithm>
#include <ostream>

#include "app/headless/headless_game.h"
#include "app/headless/memory_script_resources.h"

namespace App {

std::vector<std::string> KeywordTool::Keywords() {
  // The table is the one a game screen builds: ask one, made with headless services, that never runs.
  MemoryScriptResources resources;
  HeadlessGame game(HeadlessGame::Options{}, resources);
  std::vector<std::string> keywords = game.Manager().Keywords();
  // Ends a called script: the interpreter takes it itself, through no handler.
  keywords.insert(std::upper_bound(keywords.begin(), keywords.end(), "return"), "return");
  return keywords;
}

int KeywordTool::Run(std::ostream& out) {
  for (const std::string& keyword : Keywords()) out << keyword << '\n';
  return 0;
}

}  // namespace App

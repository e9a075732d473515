/*
 * Loads a whole script file into memory, gives it to the parser under its bare file name, and
 * prints the commands one by one as JSON objects. The status is 2 for an unreadable file and 1 for
 * failed output.
 */
#include "app/parse_tool.h"

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "script/script_parser.h"

namespace App {

std::string ParseTool::ToJsonLine(const ADV::Common::ScriptCommand& command) {
  nlohmann::ordered_json operand = nlohmann::ordered_json::object();
  for (const auto entry : command.operand) {
    // A key without a value becomes null, distinct from an empty string.
    operand[std::string(entry.key)] =
        entry.value ? nlohmann::ordered_json(std::string(*entry.value)) : nlohmann::ordered_json();
  }
  const nlohmann::ordered_json record = {
      {"lineNumber", command.lineNumber}, {"action", command.action},
      {"subAction", command.subAction},   {"number", command.number},
      {"async", command.async},           {"operand", std::move(operand)},
      {"code", command.code()},
  };
  // Invalid UTF-8 is replaced, since the default handler would throw.
  return record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

int ParseTool::Run(const std::string& path, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    err << "advplay: cannot read script file: " << path << "\n";
    return 2;
  }
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  // Catches a regular file that could not be opened.
  if (!file && !file.eof()) {
    err << "advplay: cannot read script file: " << path << "\n";
    return 2;
  }
  ADV::Common::ScriptParser parser;
  parser.Load(text.str(), std::filesystem::path(path).filename().string(), 0);
  while (const auto command = parser.Next()) out << ToJsonLine(*command) << '\n';
  // Flushing first lets a late write error reach the status.
  out.flush();
  return out ? 0 : 1;
}

}  // namespace App

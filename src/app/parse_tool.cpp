/*
 * Reads a whole script file into memory under a size cap, hands it to the script parser, and
 * writes what the parser delivers until it delivers nothing more. The exit code tells an
 * unreadable file (2) from an output stream that failed (1).
 */
#include "app/parse_tool.h"

#include <filesystem>
#include <ostream>

#include <nlohmann/json.hpp>

#include "engine/fs/regular_file.h"
#include "script/script_parser.h"

namespace App {

std::string ParseTool::ToJsonLine(const ADV::Common::ScriptCommand& command) {
  nlohmann::ordered_json operand = nlohmann::ordered_json::object();
  for (const auto entry : command.operand) {
    // An operand without a value becomes null, which keeps it apart from an empty one. A repeated
    // key keeps its first place and takes the last value.
    operand[std::string(entry.key)] =
        entry.value ? nlohmann::ordered_json(std::string(*entry.value)) : nlohmann::ordered_json();
  }
  const nlohmann::ordered_json record = {
      {"lineNumber", command.lineNumber}, {"action", command.action},
      {"subAction", command.subAction},   {"number", command.number},
      {"async", command.async},           {"operand", std::move(operand)},
      {"code", command.code()},
  };
  // Bytes that are not valid UTF-8 become the replacement character; the default handler would
  // throw and cut the listing short.
  return record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

int ParseTool::Run(const std::string& path, std::ostream& out, std::ostream& err) {
  constexpr std::size_t kMaxScriptBytes = std::size_t{64} << 20;
  const Engine::FileRead read = Engine::ReadRegularFile(path, kMaxScriptBytes);
  if (!read.bytes) {
    err << "advplay: cannot read script file: " << read.error << "\n";
    return 2;
  }
  ADV::Common::ScriptParser parser;
  parser.Load(std::string(read.bytes->begin(), read.bytes->end()), std::filesystem::path(path).filename().string(), 0);
  while (const auto command = parser.Next()) out << ToJsonLine(*command) << '\n';
  // Flushed first, so that a late write error shows in the stream's state below.
  out.flush();
  return out ? 0 : 1;
}

}  // namespace App

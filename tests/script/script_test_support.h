// Small helpers shared by the reader's tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "script/script_parser.h"

namespace ADV::Common::Testing {

inline std::vector<ScriptCommand> ReadAll(ScriptParser& parser) {
  std::vector<ScriptCommand> records;
  while (auto command = parser.Next()) records.push_back(std::move(*command));
  return records;
}

inline std::vector<ScriptCommand> ReadAll(std::string_view script, int pc = 0) {
  ScriptParser parser;
  parser.Load(script, "test.txt", pc);
  return ReadAll(parser);
}

// "key=value" per operand, "key" alone for a key without value: compact to compare.
inline std::vector<std::string> Operands(const ScriptCommand& command) {
  std::vector<std::string> out;
  for (const auto entry : command.operand)
    out.push_back(std::string(entry.key) + (entry.value ? "=" + std::string(*entry.value) : ""));
  return out;
}

}  // namespace ADV::Common::Testing

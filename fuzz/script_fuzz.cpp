// Fuzzes the script reader with arbitrary bytes as a script: loading, reading every statement
// and every typed getter on it, the searches with targets and line numbers taken from the
// input, and the formulas over the lines. Besides the sanitizers, the invariants the
// interpreter relies on are checked: the program counter stays within the script, a missing
// key gives the getter's default, and a rewind reports the counter it set.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "script/script_parser.h"
#include "script/variable_source.h"

namespace {

using ADV::Common::ScriptCommand;
using ADV::Common::ScriptParser;
using ADV::Common::VariableArray;
using ADV::Common::VariableTable;

constexpr long kMaxRecords = 1'000'000;
// Formulas and conditions are evaluated on at most this many lines, so that a large input
// spends its time in the reader rather than in repeated regular-expression searches.
constexpr int kMaxFormulaLines = 4096;

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

// Keeps results alive without the optimiser dropping the calls that produced them.
volatile std::size_t sink;
template <class T>
void Use(const T& value) {
  sink = sink + static_cast<std::size_t>(sizeof(value));
}
void Use(std::string_view text) { sink = sink + text.size(); }

void ExerciseGetters(const ScriptCommand& command) {
  std::vector<std::string> keys;
  keys.reserve(command.operand.size());
  for (const auto& entry : command.operand) keys.emplace_back(entry.key);
  for (const std::string& key : keys) {
    Check(command.IsSet(key), "a stored key is set");
    const auto raw = command.Get(key);
    Check(raw.has_value(), "a stored key has a value or the empty string");
    Use(command.Get<int>(key, 0));
    Use(command.Get<float>(key, 0.5f));
    Use(command.Get<bool>(key, true));
    Check(command.Get<std::string>(key, "default") == *raw, "the string getter gives the stored text");
    Use(command.Get(key, "d"));
    for (const char separator : {',', ':', '/'}) {
      const auto parts = command.GetArray(key, separator);
      Check(parts.has_value() && !parts->empty(), "a stored key splits into at least one part");
    }
    Use(command.GetPosition(key, 7, 1.5f));
    Use(command.GetAbsolute(key, 5));
    Use(command.GetLocal(key, 5));
  }
  // Tokens are split at spaces, so no key of a record can contain one.
  constexpr std::string_view kAbsent = "no such key";
  Check(command.Get<int>(kAbsent, 42) == 42, "an absent key gives the int default");
  Check(command.Get<std::string>(kAbsent, "d") == "d", "an absent key gives the string default");
  Check(!command.GetArray(kAbsent, ',').has_value(), "an absent key has no array");
  Check(command.GetAbsolute(kAbsent, 5) == 5, "an absent key keeps the current value");
  Use(command.GetTime(0.5f));
  Use(command.GetAlpha());
  Use(command.GetRotation(0.0f));
  Use(command.GetAbsolute("X", 5));
  Use(command.GetPosition("X", 3, 0.75f));
  Use(command.GetX(1) + command.GetY(2) + command.GetZ(3) + command.GetIX(4) + command.GetIY(5) +
      command.GetIZ(6) + command.GetOX(7) + command.GetOY(8));
  Use(command.GetOrder(2));
  Use(command.action);
  Use(command.subAction);
  Use(command.code());
}

// A copy is independent of its original, and a moved-to record reads like the original.
void ExerciseCopy(const ScriptCommand& original) {
  ScriptCommand copy = original;
  for (const auto& entry : original.operand) {
    const std::string key(entry.key);
    const auto before = original.Get(key);
    Check(copy.Unset(key), "a copy has the original's keys");
    Check(!copy.IsSet(key), "an unset key is gone");
    copy.Set(key, "changed");
    const auto after = copy.Get(key);
    Check(after.has_value() && *after == "changed", "a set value reads back");
    Check(original.Get(key) == before, "changing a copy leaves the original as it was");
    break;
  }
  copy.Set("NUMBER", "12");
  Check(copy.number == 12, "NUMBER sets the slot number");
  const ScriptCommand moved = std::move(copy);
  ExerciseGetters(moved);
}

// Line numbers around the interesting places: before the start, the start, the middle, the
// end and beyond it. The interpreter passes line numbers it kept, such as those of a save.
std::vector<int> StartsFor(int lineCount, std::uint32_t seed) {
  return {INT_MIN, INT_MIN + 1, -1000, -2, -1, 0, 1, 2, lineCount / 2, lineCount - 2, lineCount - 1, lineCount,
          lineCount + 1, lineCount + 1000, INT_MAX, static_cast<int>(seed % static_cast<std::uint32_t>(lineCount + 3))};
}

void CheckCounter(const ScriptParser& parser, const char* what) {
  Check(parser.ProgramCounter() >= 0 && parser.ProgramCounter() <= parser.LineCount(), what);
}

std::uint32_t Hash(std::string_view bytes) {
  std::uint32_t h = 2166136261u;
  for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

}  // namespace

// Undefined behaviour must end the run like a crash, so that libFuzzer keeps the input, even
// when the libraries were compiled with recoverable checks.
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::uint32_t seed = Hash(text);
  // The last byte picks the optional parts, so that the fuzzer can steer them.
  const unsigned mode = size > 0 ? data[size - 1] : 0u;

  VariableTable variables;
  variables.Array(VariableArray::Lflg).Set(1, 1);
  variables.Array(VariableArray::Lwrk).Set(0, 7);
  variables.Array(VariableArray::Gwrk).Set(2, -5);
  variables.Array(VariableArray::Gflg).Set(static_cast<int>(seed % 64), 1);

  ScriptParser parser;
  parser.SetVariables(&variables);
  int loadEnd = -1;
  if ((mode & 1u) != 0) parser.SetLoadEndSource([&loadEnd] { return loadEnd; });
  parser.Load(text, "fuzz.txt", 0);
  const int lineCount = parser.LineCount();
  Check(parser.ProgramCounter() == 0, "Load starts at the given line");
  if ((mode & 2u) != 0) loadEnd = lineCount / 2;

  std::vector<ScriptCommand> kept;
  long records = 0;
  int lastCounter = 0;
  while (records < kMaxRecords) {
    const auto command = parser.Next();
    if (!command) break;
    ++records;
    CheckCounter(parser, "Next keeps the counter within the script");
    Check(parser.ProgramCounter() >= lastCounter, "Next never moves backwards");
    lastCounter = parser.ProgramCounter();
    ExerciseGetters(*command);
    ExerciseCopy(*command);
    // A few records are kept past the script's replacement, as the interpreter keeps the
    // statement it is executing while a `call` loads another script.
    if ((records & (records - 1)) == 0 && kept.size() < 8) kept.push_back(*command);
  }
  Check(records <= lineCount, "every record comes from its own line");
  if (records < kMaxRecords) Check(!parser.Next().has_value(), "the end of the script stays the end");

  std::vector<std::string> firstWords;
  for (int i = 0; i < lineCount; i += 1 + lineCount / 8) {
    const auto parameters = ScriptParser::GetParameters(parser.Line(i));
    if (!parameters.empty()) firstWords.emplace_back(parameters.front());
  }
  firstWords.emplace_back("endif");

  for (const std::string& word : firstWords) {
    for (const bool toElse : {false, true}) {
      parser.Jump(0);
      parser.JumpToLabel(word, toElse);
      CheckCounter(parser, "JumpToLabel stays within the script");
      parser.Jump(static_cast<int>(seed % static_cast<std::uint32_t>(lineCount + 1)));
      parser.JumpToLabel(word, toElse);
      CheckCounter(parser, "JumpToLabel stays within the script");
    }
    parser.Jump(0);
    parser.JumpToSceneReplay(word);
    CheckCounter(parser, "JumpToSceneReplay stays within the script");
    Use(ScriptParser::GetName(std::string_view(word)));
    Use(ScriptParser::ConvertBoolStrToBool(word));
  }

  const std::vector<int> starts = StartsFor(lineCount, seed);
  const std::string& rewindWord = firstWords[seed % firstWords.size()];
  for (const int start : starts) {
    for (const std::string_view script : {std::string_view("scene"), std::string_view(rewindWord)}) {
      const int pc = parser.BackToScript(script, start);
      Check(pc == parser.ProgramCounter(), "BackToScript reports the counter it set");
      CheckCounter(parser, "BackToScript stays within the script");
    }
    const int pc = parser.BackToScript(start);
    Check(pc == parser.ProgramCounter(), "BackToScript reports the counter it set");
    CheckCounter(parser, "BackToScript stays within the script");
    const int after = parser.GetPreviousMessageAfterward(start);
    Check(after >= 0 && after <= lineCount + 1, "GetPreviousMessageAfterward names a line");
    Use(parser.GetNextTalkCharacterName(start));
    Use(ScriptParser::ConvertZtoScale(start));
  }
  if (const auto scene = parser.GetFirstSceneName()) Use(std::string_view(*scene));
  Use(parser.GetFirstSceneTexture([](std::string_view name) { return name.size(); }));

  // Conditions and formulas on whole lines and on the right-hand side of assignments.
  for (int i = 0; i < lineCount && i < kMaxFormulaLines; ++i) {
    const std::string_view line = parser.Line(i);
    if (const auto ref = ScriptParser::ParseCondition(line)) Use(parser.GetValueFromName(*ref));
    Use(parser.CalcFromString(line));
    if (const std::size_t eq = line.find('='); eq != std::string_view::npos) {
      const std::string_view right = line.substr(eq + 1);
      Use(parser.CalcFromString(right));
      const auto list = ScriptParser::GetFormulaListFromString(right);
      Use(parser.CalcFromFormulaList(list));
      if (list.size() >= 3) Use(parser.Calc(list[0], list[1], list[2]));
    }
    const auto parameters = ScriptParser::GetParameters(line);
    Use(ScriptParser::GetName(parameters));
    for (std::size_t p = 0; p + 2 < parameters.size() && p < 16; ++p)
      Use(parser.Calc(parameters[p], parameters[p + 1], parameters[p + 2]));
  }
  for (const auto& header : parser.Header()) Use(std::string_view(header));

  parser.Load("bg other TIME:1\n【澪】：次へ\n", "other.txt", 0);
  while (parser.Next()) {}
  parser = ScriptParser();
  for (const ScriptCommand& command : kept) {
    ExerciseGetters(command);
    Use(command.code());
  }
  return 0;
}

// The script reader: holds one loaded scenario script as cleaned lines with a program
// counter, turns the line at the counter into a ScriptCommand, and offers the searches the
// interpreter needs (labels, else/endif, replay markers, the rewinds used to load a save).
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "script/formula_evaluator.h"
#include "script/script_command.h"

namespace ADV::Common {

class ScriptParser {
 public:
  ScriptParser() = default;

  // Replaces the loaded script; the header lines are delivered by the next calls of Next.
  void Load(std::string_view script, std::string_view fileName, int pc);
  // A reader of the loaded lines from the first, sharing their text (no copy of the script):
  // the header lines are blank in it, and it has no variables and no load-end line.
  ScriptParser Rewound() const;
  // The next statement, or none at the end of the script.
  std::optional<ScriptCommand> Next();

  void Jump(int programCounter) { ProgramCounter(programCounter); }
  // Moves past the line `label:` (case-insensitive), or with "endif" past the matching
  // `endif` — or the matching `else` when `isJumpToElse`.
  // False when the label (or the endif) is not found below: the reader is then at the end.
  bool JumpToLabel(std::string_view label, bool isJumpToElse);
  // Moves past the line `replay LABEL`.
  void JumpToSceneReplay(std::string_view label);
  // Rewinds to the last line above `start` that begins with `script`, together with the block
  // of asynchronous lines directly above it.
  int BackToScript(std::string_view script, int start);
  // Rewinds line `start` to the first of the asynchronous lines directly above it.
  int BackToScript(int start);
  // Line number after the last message line above line `start`; 0 when there is none.
  int GetPreviousMessageAfterward(int start) const;

  static std::vector<std::string> GetParameters(std::string_view line);
  // The bare command word of a token list: one leading '.' or '#' and one trailing digit off.
  static std::string GetName(const std::vector<std::string>& parameters);
  static std::string_view GetName(std::string_view firstToken);

  // The image named by the first `scene` line that shows one, through the caller's loader.
  template <class Loader>
  auto GetFirstSceneTexture(Loader&& load) const -> std::optional<decltype(load(std::string_view()))> {
    if (const auto name = GetFirstSceneName()) return load(*name);
    return std::nullopt;
  }
  std::optional<std::string> GetFirstSceneName() const;
  std::string GetNextTalkCharacterName(int lineNumber) const;
  // Reads ahead without moving the counter (what the script will soon use): the statements on
  // the loaded lines [from, from + lineCount) whose bare keyword `wanted` accepts, as Next would
  // read them, each handed to `visit` until it returns false.
  void ReadAhead(int from, int lineCount, const std::function<bool(std::string_view keyword)>& wanted,
                 const std::function<bool(const ScriptCommand&)>& visit) const;

  const std::string& CurrentScriptPath() const { return currentScriptPath_; }
  void CurrentScriptPath(std::string path) { currentScriptPath_ = std::move(path); }
  int ProgramCounter() const { return programCounter_; }
  void ProgramCounter(int pc) { programCounter_ = pc < 0 ? 0 : pc; }

  static float ConvertZtoScale(int z);
  static bool ConvertBoolStrToBool(std::string_view boolStr);

  // Conditions and formulas over the variables bound with SetVariables.
  static std::optional<VariableRef> ParseCondition(std::string_view input) {
    return FormulaEvaluator::ParseCondition(input);
  }
  std::optional<int> GetValueFromName(std::string_view name, int index) const {
    return formulas_.GetValueFromName(name, index);
  }
  std::optional<int> GetValueFromName(const VariableRef& ref) const { return formulas_.GetValueFromName(ref); }
  static std::vector<std::string> GetFormulaListFromString(std::string_view value) {
    return FormulaEvaluator::GetFormulaListFromString(value);
  }
  std::optional<float> CalcFromFormulaList(std::vector<std::string> list) const {
    return formulas_.CalcFromFormulaList(std::move(list));
  }
  std::optional<float> Calc(std::string_view a, std::string_view op, std::string_view b) const {
    return formulas_.Calc(a, op, b);
  }
  std::optional<float> CalcFromString(std::string_view value) const { return formulas_.CalcFromString(value); }

  // What the reader needs from the interpreter: its variables and its load-end line (message
  // lines before it are dropped while a saved position is rebuilt; -1 means none).
  void SetVariables(const IVariableSource* variables) { formulas_.SetVariables(variables); }
  void SetLoadEndSource(std::function<int()> loadEnd) { loadEnd_ = std::move(loadEnd); }

  // The cleaned lines, for tools and the debug console.
  int LineCount() const { return static_cast<int>(lines_.size()); }
  std::string_view Line(int index) const;
  const std::deque<std::string_view>& Header() const { return header_; }

 private:
  struct Span {
    std::size_t offset;
    std::size_t length;
  };

  void SplitCleanLines();
  void TakeHeader();
  bool ParseLine(std::string_view line, bool fromHeader, ScriptCommand& command) const;
  bool IsReplayingBeforeLoadPoint() const;
  std::string_view FirstWordOf(int index) const;  // of a loaded line

  std::deque<std::string_view> header_;  // views into text_
  // The script after comment removal; lines are spans of it. Shared with the records, whose
  // texts are views into it, so a record outlives a reload of the reader.
  std::shared_ptr<const std::string> text_ = std::make_shared<const std::string>();
  std::size_t textSize_ = 0;  // the text without its padding
  std::vector<Span> lines_;
  std::string currentScriptPath_;
  int programCounter_ = 0;
  FormulaEvaluator formulas_;
  std::function<int()> loadEnd_;
};

}  // namespace ADV::Common

// The searches and queries of the script reader: each a linear scan over the cleaned lines
// that reads only the first word of a line, so no line is tokenized in full.
#include <algorithm>

#include "engine/core/unicode_text.h"
#include "script/command_parameters.h"
#include "script/line_tokenizer.h"
#include "script/script_parser.h"
#include "script/speaker_name.h"

namespace ADV::Common {
namespace {

using Engine::UnicodeText::LowerEquals;


bool IsKeyword(std::string_view word) { return CommandParameters::Instance().Contains(word); }

// The keyword a first word stands for, the way the reader takes it apart: one leading '.',
// then a one-digit or bracketed slot suffix.
std::string_view CommandWord(std::string_view first) {
  if (!first.empty() && first.front() == '.') first.remove_prefix(1);
  if (!first.empty() && first.back() >= '0' && first.back() <= '9') first.remove_suffix(1);
  if (const std::size_t bracket = first.find('['); bracket != std::string_view::npos) {
    first = first.substr(0, bracket);
  }
  return first;
}

// A line the reader delivers as text, or a label (which counts as well).
bool IsMessageOrLabel(std::string_view first) {
  if (first.empty() || first.front() == '#') return false;
  if (first.back() == ':' || first.front() == ':' || first.starts_with("\xEF\xBC\x9A")) return true;
  return !IsKeyword(CommandWord(first));
}

}  // namespace

std::string_view ScriptParser::FirstWordOf(int index) const {
  return LineTokenizer::FirstWord(Line(index), true);
}

namespace {

}  // namespace

std::string_view ScriptParser::GetName(std::string_view firstToken) {
  if (firstToken.empty()) return {};
  if (firstToken.front() == '.' || firstToken.front() == '#') firstToken.remove_prefix(1);
  if (!firstToken.empty() && firstToken.back() >= '0' && firstToken.back() <= '9')
    firstToken.remove_suffix(1);
  return firstToken;
}

std::string ScriptParser::GetName(const std::vector<std::string>& parameters) {
  if (parameters.empty()) return {};
  return std::string(GetName(std::string_view(parameters.front())));
}

std::vector<std::string> ScriptParser::GetParameters(std::string_view line) {
  return LineTokenizer::Split(line);
}

bool ScriptParser::JumpToLabel(std::string_view label, bool isJumpToElse) {
  std::string target = Engine::UnicodeText::ToLower(label);
  const bool toEndif = target == "endif";
  if (!toEndif) target.push_back(':');
  int depth = 1;
  bool depthOne = true;
  while (programCounter_ < LineCount()) {
    const std::string_view first = FirstWordOf(programCounter_++);
    if (!toEndif) {
      if (LowerEquals(first, target)) return true;
      continue;
    }
    if (LowerEquals(first, "if")) {
      ++depth;
    } else if (LowerEquals(first, "else")) {
      if (isJumpToElse && depthOne) --depth;
    } else if (LowerEquals(first, "endif")) {
      --depth;
    } else {
      continue;
    }
    if (depth <= 0) return true;
    depthOne = depth == 1;
  }
  return false;
}

void ScriptParser::JumpToSceneReplay(std::string_view label) {
  while (programCounter_ < LineCount()) {
    const std::string_view line = Line(programCounter_++);
    if (line.size() == label.size() + 7 && line.substr(0, 7) == "replay " && line.substr(7) == label)
      return;
  }
}

int ScriptParser::BackToScript(std::string_view script, int start) {
  int i = std::min(start, LineCount() - 1);
  for (; i >= 1; --i) {
    if (FirstWordOf(i) != script) continue;
    int j = i - 1;
    while (j >= 0 && FirstWordOf(j).substr(0, 1) == ".") --j;
    ProgramCounter(j + 1);
    return programCounter_;
  }
  ProgramCounter(start < 1 ? start : 0);
  return programCounter_;
}

int ScriptParser::BackToScript(int start) {
  // Line numbers come from saves and the debug console: any int must be safe here.
  int i = start <= 0 ? 0 : std::min(start - 1, LineCount());
  while (i - 1 >= 0 && !Line(i - 1).empty() && Line(i - 1).front() == '.') --i;
  ProgramCounter(i);
  return programCounter_;
}

int ScriptParser::GetPreviousMessageAfterward(int start) const {
  for (int k = start <= 1 ? -1 : std::min(start - 2, LineCount() - 1); k >= 0; --k) {
    // Slot suffixes in brackets and `#` lines are read as the reader reads them: `se[2]` is
    // a command, not text, so the rebuild does not stop short of the real previous message.
    if (IsMessageOrLabel(FirstWordOf(k))) return k + 2;
  }
  return 0;
}

std::optional<std::string> ScriptParser::GetFirstSceneName() const {
  for (int i = 0; i < LineCount(); ++i) {
    if (FirstWordOf(i) != "scene") continue;
    LineTokenizer tokens(Line(i));
    std::string_view first;
    std::string_view second;
    if (tokens.Next(first) && tokens.Next(second) && second != "erase") return std::string(second);
  }
  return std::nullopt;
}

void ScriptParser::ReadAhead(int from, int lineCount, const std::function<bool(std::string_view keyword)>& wanted,
                             const std::function<bool(const ScriptCommand&)>& visit) const {
  const int first = std::max(from, 0);
  const int end = std::min(LineCount(), first + std::max(lineCount, 0));
  for (int i = first; i < end; ++i) {
    // The keyword is told from the first word alone, so that the lines not asked for cost no record.
    std::string_view keyword = GetName(FirstWordOf(i));
    keyword = keyword.substr(0, keyword.find('['));
    if (keyword.empty() || !wanted(keyword)) continue;
    ScriptCommand command;
    if (!ParseLine(Line(i), false, command)) continue;
    command.lineNumber = i + 1;
    if (!visit(command)) return;
  }
}

std::string ScriptParser::GetNextTalkCharacterName(int lineNumber) const {
  for (int i = std::max(lineNumber, 0); i < LineCount(); ++i) {
    const std::string_view first = FirstWordOf(i);
    if (IsKeyword(GetName(first))) continue;
    const auto speaker = SplitSpeaker(first);
    return speaker ? std::string(speaker->name) : std::string();
  }
  return {};
}

float ScriptParser::ConvertZtoScale(int z) {
  const float x = static_cast<float>(z) / 1000.0f;
  if (z < 0) return 1 - 1.1874f * x + 1.6105f * x * x + 2.2212f * x * x * x + 0.8864f * x * x * x * x;
  const float x2 = x * x;
  return 1 - 1.6265f * x + 2.6876f * x2 - 3.2485f * x2 * x + 2.0403f * x2 * x2 - 0.4724f * x2 * x2 * x;
}

bool ScriptParser::ConvertBoolStrToBool(std::string_view boolStr) {
  return !(LowerEquals(boolStr, "false") || boolStr == "0");
}

}  // namespace ADV::Common

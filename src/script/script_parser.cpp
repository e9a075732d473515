#include "script/script_parser.h"

#include <charconv>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/number_text.h"
#include "engine/core/unicode_text.h"
#include "engine/core/utf8.h"
#include "script/command_parameters.h"
#include "script/condition_text.h"
#include "script/line_tokenizer.h"
#include "script/speaker_name.h"

namespace ADV::Common {
namespace {

using Engine::UnicodeText::Trim;

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kFullWidthColon = "\xEF\xBC\x9A";     // ：

// Prefix test of a few bytes without a library call: it runs for every script line.
bool StartsWith(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (text[i] != prefix[i]) return false;
  return true;
}

// Where a line ends at `pos` (CR LF, LF or CR): the terminator's length, 0 if none.
std::size_t TerminatorAt(std::string_view text, std::size_t pos) {
  if (text[pos] == '\n') return 1;
  if (text[pos] == '\r') return (pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;
  return 0;
}

// Index of the next CR or LF at or after `pos`, or the text's size.
std::size_t FindLineBreak(std::string_view text, std::size_t pos) {
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  for (; pos + 16 <= text.size(); pos += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + pos));
    const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
    if (mask != 0) return pos + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
  }
#endif
  while (pos < text.size() && text[pos] != '\r' && text[pos] != '\n') ++pos;
  return pos;
}

// Lines a standard line reader finds in `text`: a final line without terminator counts.
std::size_t CountLines(std::string_view text) {
  std::size_t lines = 0;
  std::size_t start = 0;
  for (std::size_t pos = FindLineBreak(text, 0); pos < text.size(); pos = FindLineBreak(text, start)) {
    ++lines;
    start = pos + TerminatorAt(text, pos);
  }
  return lines + (start < text.size() ? 1 : 0);
}

// Replaces each block comment by as many line breaks as the lines it covers, so that a
// comment closed at the start of a line keeps every later line number.
std::string RemoveBlockComments(std::string text) {
  std::size_t open = text.find("/*");
  if (open == std::string::npos) return text;
  std::string out;
  out.reserve(text.size() + LineTokenizer::kReadAhead);
  std::size_t cur = 0;
  while (open != std::string::npos) {
    const std::size_t close = text.find("*/", open + 2);
    if (close == std::string::npos) break;
    out.append(text, cur, open - cur);
    const std::size_t lines = CountLines(std::string_view(text).substr(open, close - open));
    for (std::size_t i = 0; i < lines; ++i) out.append("\r\n");
    cur = close + 2;
    open = text.find("/*", cur);
  }
  out.append(text, cur, std::string::npos);
  return out;
}

// Stores a value that is a view into the script text when it already has its final form,
// and a copy otherwise.
void StoreText(ScriptCommand& command, std::string_view key, std::string_view stable, std::string_view wanted) {
  if (stable == wanted)
    command.SetStable(key, stable);
  else
    command.Set(key, wanted);
}

void StoreConditionSide(ScriptCommand& command, std::string_view nameKey, std::string_view numberKey,
                        std::string_view side) {
  // A side without a variable form or digit stores nothing: no handler reads these keys.
  const auto parts = FormulaEvaluator::SplitCondition(side);
  if (!parts) return;
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, parts->index).ptr;
  command.SetStable(nameKey, parts->name);
  StoreText(command, numberKey, parts->number, std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

void StoreIfCondition(ScriptCommand& command, std::string_view line, LineTokenizer& tokens) {
  if (const auto m = ConditionText::FindIfComparison(line)) {
    StoreConditionSide(command, "CONDITION1", "ELEMENTNUM1", m->left);
    command.SetStable("OPERATOR", m->op);
    StoreConditionSide(command, "CONDITION2", "ELEMENTNUM2", m->right);
    return;
  }
  std::string_view second;
  if (tokens.Next(second)) StoreConditionSide(command, "CONDITION1", "ELEMENTNUM1", Trim(second));
}

void StoreParameters(ScriptCommand& command, const CommandParameters::Names& names,
                     LineTokenizer& tokens) {
  const bool isJump = command.action == "jump";
  // Positional keys are all different, so until a named key appears none can repeat.
  bool named = false;
  std::size_t p = 0;
  for (LineTokenizer::Piece piece; tokens.NextPiece(piece); ++p) {
    const std::string_view token = Trim(piece.text);
    if (p == 0) command.subAction = token;
    std::string_view positional;
    if (p < names.size()) {
      positional = names[p];
    } else {
      // Beyond the keyword's names a position is its own key; the key text must be kept.
      char digits[24];
      const auto end = std::to_chars(digits, digits + sizeof digits, p).ptr;
      positional = command.operand.Own(std::string_view(digits, static_cast<std::size_t>(end - digits)));
    }
    if (piece.colon == std::string_view::npos) {
      if (named)
        command.SetStable(positional, token);
      else
        command.AddStable(positional, token);
      continue;
    }
    named = true;
    // Trimming only ever removes white space, never a colon: shift the offsets with it.
    const std::size_t shift = static_cast<std::size_t>(token.data() - piece.text.data());
    const std::size_t colon = piece.colon - shift;
    const std::size_t valueEnd =
        piece.secondColon == std::string_view::npos ? token.size() : piece.secondColon - shift;
    // A named token's value runs to the next ':', with one pair of surrounding quotes off.
    std::string_view value = token.substr(colon + 1, valueEnd - colon - 1);
    if (!value.empty() && value.front() == '"') value.remove_prefix(1);
    if (!value.empty() && value.back() == '"') value.remove_suffix(1);
    command.SetStable(isJump ? positional : token.substr(0, colon), value);
  }
}

}  // namespace

void ScriptParser::Load(std::string_view script, std::string_view fileName, int pc) {
  currentScriptPath_ = std::string(fileName);
  // A byte-order mark and malformed bytes are what editors leave behind; neither may reach
  // the lines (a BOM would glue itself to the first command word).
  if (script.substr(0, kBom.size()) == kBom) script.remove_prefix(kBom.size());
  // Zero padding after the text lets the tokenizer read a whole step past any line's end. The
  // text lives as long as the script, so its buffer is made once with room for the padding:
  // appending to a full string would double it.
  std::string text;
  if (Engine::Utf8::IsValid(script)) {
    text.reserve(script.size() + LineTokenizer::kReadAhead);
    text.append(script);
  } else {
    text = Engine::Utf8::Sanitize(script);
  }
  text = RemoveBlockComments(std::move(text));
  textSize_ = text.size();
  if (text.capacity() < textSize_ + LineTokenizer::kReadAhead) {
    std::string exact;
    exact.reserve(textSize_ + LineTokenizer::kReadAhead);
    text = std::move(exact.append(text));
  }
  text.append(LineTokenizer::kReadAhead, '\0');
  text_ = std::make_shared<const std::string>(std::move(text));
  SplitCleanLines();
  TakeHeader();
  ProgramCounter(pc);
}

ScriptParser ScriptParser::Rewound() const {
  ScriptParser reader;
  reader.text_ = text_;
  reader.textSize_ = textSize_;
  reader.lines_ = lines_;
  reader.currentScriptPath_ = currentScriptPath_;
  return reader;
}

void ScriptParser::SplitCleanLines() {
  lines_.clear();
  const std::string_view text = std::string_view(*text_).substr(0, textSize_);
  lines_.reserve(text.size() / 32 + 1);
  std::size_t start = 0;
  auto addLine = [&](std::size_t end) {
    std::string_view line = text.substr(start, end - start);
    line = line.substr(0, line.find("//"));
    line = Trim(line);
    lines_.push_back({static_cast<std::size_t>(line.data() - text.data()), line.size()});
  };
  for (std::size_t pos = FindLineBreak(text, 0); pos < text.size(); pos = FindLineBreak(text, start)) {
    addLine(pos);
    start = pos + TerminatorAt(text, pos);
  }
  if (start < text.size()) addLine(text.size());
}

void ScriptParser::TakeHeader() {
  header_.clear();
  bool inHeader = true;
  for (Span& span : lines_) {
    if (!inHeader) break;
    const std::string_view line = std::string_view(*text_).substr(span.offset, span.length);
    if (!line.empty() && line.front() == '!') {
      header_.push_back(line.substr(1));
      span.length = 0;
    } else {
      inHeader = line.empty();
    }
  }
}

std::string_view ScriptParser::Line(int index) const {
  if (index < 0 || index >= LineCount()) return {};
  return std::string_view(*text_).substr(lines_[index].offset, lines_[index].length);
}

bool ScriptParser::IsReplayingBeforeLoadPoint() const {
  if (!loadEnd_) return false;
  const int loadEnd = loadEnd_();
  return loadEnd != -1 && programCounter_ < loadEnd;
}

std::optional<ScriptCommand> ScriptParser::Next() {
  // One record object for the whole call, returned in place: records are built on the
  // interpreter's per-line path and are not small.
  std::optional<ScriptCommand> command;
  while (programCounter_ < LineCount()) {
    std::string_view line;
    const bool fromHeader = !header_.empty();
    if (fromHeader) {
      line = header_.front();
      header_.pop_front();
    } else {
      const Span span = lines_[static_cast<std::size_t>(programCounter_++)];
      line = std::string_view(text_->data() + span.offset, span.length);
    }
    if (line.empty()) continue;  // blank lines are common and never give a record
    command.emplace();
    if (ParseLine(line, fromHeader, *command)) return command;
  }
  command.reset();
  return command;
}

// Fills the record from one line; false for a line that gives none (empty, label, ignored,
// or a message line dropped while a saved position is rebuilt).
bool ScriptParser::ParseLine(std::string_view line, bool fromHeader, ScriptCommand& command) const {
  // The first word reads the same with or without "¥n" marks replaced (no keyword, label or
  // slot suffix contains one), so only a command's parameters need the replaced text.
  LineTokenizer tokens(line, !fromHeader);
  std::string_view first;
  if (!tokens.Next(first) || first.empty()) return false;
  if (first.front() == '.') {
    command.async = true;
    first.remove_prefix(1);
  }
  if (!first.empty() && first.back() >= '0' && first.back() <= '9') {
    command.number = first.back() - '0';
    first.remove_suffix(1);
  }
  if (const std::size_t bracket = first.find('['); bracket != std::string_view::npos) {
    // Only a decimal integer counts; anything else leaves the number as it was.
    if (bracket + 1 < first.size()) {
      const auto n = Engine::NumberText::ParseInt32(first.substr(bracket + 1, first.size() - bracket - 2));
      if (n) command.number = *n;
    }
    first = first.substr(0, bracket);
  }
  std::string_view text = line;
  if (StartsWith(text, kFullWidthColon))
    text.remove_prefix(kFullWidthColon.size());
  else if (!text.empty() && text.front() == ':')
    text.remove_prefix(1);
  if (!first.empty() && (first.front() == '#' || first.back() == ':')) return false;

  static const CommandParameters& table = CommandParameters::Instance();
  auto keyword = table.Lookup(first);
  if (keyword.names == nullptr && fromHeader && first == "import") {
    // Header lines arrive without their '!', which turns `!import` into `import`.
    keyword = table.Lookup("!import");
  }
  command.line = line;
  command.lineNumber = programCounter_;
  if (keyword.names != nullptr) {
    if (LineTokenizer::HasLineFeedMark(line)) {
      tokens = LineTokenizer(command.operand.Own(LineTokenizer::ReplaceLineFeedMarks(line)));
      std::string_view skipped;
      tokens.Next(skipped);
    }
    command.KeepSource(text_);
    command.action = keyword.keyword;
    if (command.action.size() == 2 && command.action == "if")
      StoreIfCondition(command, line, tokens);
    else
      StoreParameters(command, *keyword.names, tokens);
    return true;
  }
  if (IsReplayingBeforeLoadPoint()) return false;
  command.KeepSource(text_);
  command.action = "message";
  if (const auto speaker = SplitSpeaker(text)) {
    command.operand.AddStable("NAME", speaker->name);
    text = speaker->text;
  } else {
    command.operand.AddStable("NAME", std::nullopt);
  }
  command.operand.AddStable("MESSAGE", text);
  return true;
}

}  // namespace ADV::Common

/*
 * Turns settings text into typed entries and entries back into text. Parse cuts the text into
 * lines, and ParseLine splits a line into key and value and lets the spelling of the value choose
 * its type. A line that cannot be used becomes a problem in the result and parsing goes on with
 * the next one. Format is the other direction, and the two must change together: what AppendString
 * and AppendFloat write has to be spelled so that ParseValue reads it back with the same type.
 */
#include "engine/fs/key_value_text.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "engine/core/number_text.h"
#include "engine/core/utf8.h"

namespace Engine::KeyValueText {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
// Starts with '#' so that ParseLine skips it when a saved file is read back.
constexpr std::string_view kHeader = "# advplay settings: one KEY = VALUE a line (docs/settings.md)\n";

// Strips spaces and tabs but no other white space, which is why ParseLine takes off a '\r' itself.
std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Leaves out '=', '#', quotes and blanks, so a key can be written bare and still end at the first
// '='.
bool IsKeyChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '.' || c == '-';
}

std::optional<unsigned> HexDigit(char c) {
  if (c >= '0' && c <= '9') return unsigned(c - '0');
  if (c >= 'a' && c <= 'f') return unsigned(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return unsigned(c - 'A' + 10);
  return std::nullopt;
}

// `\uXXXX` at `text[at]` (just after the backslash and the 'u'); none when malformed.
std::optional<char32_t> UnicodeEscape(std::string_view text, std::size_t at) {
  if (at + 4 > text.size()) return std::nullopt;
  char32_t code = 0;
  for (std::size_t i = at; i < at + 4; ++i) {
    const auto digit = HexDigit(text[i]);
    if (!digit) return std::nullopt;
    code = code * 16 + *digit;
  }
  // Surrogates have no UTF-8 form, so a pair of escapes is refused too; a character above U+FFFF
  // has to stand in the file as plain UTF-8.
  if (code >= 0xD800 && code <= 0xDFFF) return std::nullopt;
  return code;
}

// The quoted string that `text` holds whole, or none with `why` set.
std::optional<std::string> ParseString(std::string_view text, std::string& why) {
  std::string out;
  // Starts at 1 because ParseValue has already seen the opening quote.
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      // Leaves the loop for the shared message at the end, as a backslash in last place does.
      if (!Trim(text.substr(i + 1)).empty()) break;
      // Checked on the decoded text, once the string is complete.
      if (!Utf8::IsValid(out)) {
        why = "the string is not UTF-8";
        return std::nullopt;
      }
      return out;
    }
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      if (c != '\t') {
        why = "a control character in a string";
        return std::nullopt;
      }
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i >= text.size()) break;
    switch (text[i]) {
      case '\\': out += '\\'; break;
      case '"': out += '"'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': {
        const auto code = UnicodeEscape(text, i + 1);
        if (!code) {
          why = "a malformed \\u escape";
          return std::nullopt;
        }
        Utf8::Append(out, *code);
        // `i` stands on the 'u'; this moves it to the last digit and the loop steps past that.
        i += 4;
        break;
      }
      default:
        why = "an unknown escape in a string";
        return std::nullopt;
    }
  }
  why = "a string without its closing quote, or text after it";
  return std::nullopt;
}

// Picks the type from the spelling: `5` and `-5` are whole, `5.0`, `5e3` and a lone sign are not.
bool LooksWhole(std::string_view text) {
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::optional<KeyValue> ParseValue(std::string_view text, std::string& why) {
  if (text.empty()) {
    why = "no value";
    return std::nullopt;
  }
  if (text.front() == '"') {
    auto value = ParseString(text, why);
    if (!value) return std::nullopt;
    return KeyValue(std::move(*value));
  }
  // Text made of digits never falls through to the float branch, so 2147483648 is refused instead
  // of quietly becoming a rounded float.
  if (LooksWhole(text)) {
    if (const auto value = NumberText::ParseInt32(text)) return KeyValue(*value);
    why = "a whole number out of range";
    return std::nullopt;
  }
  if (const auto value = NumberText::ParseFloat(text); value && std::isfinite(*value)) {
    return KeyValue(*value);
  }
  why = "not a number nor a quoted string";
  return std::nullopt;
}

// Counts past the cap without storing the text, so a badly damaged file cannot grow the list
// without bound.
void Report(Parsed& parsed, std::string problem) {
  if (parsed.problems.size() < kMaxProblems) parsed.problems.push_back(std::move(problem));
  ++parsed.problemCount;
}

void Report(Parsed& parsed, std::size_t line, std::string_view problem) {
  Report(parsed, "line " + std::to_string(line) + ": " + std::string(problem));
}

void ParseLine(std::string_view line, std::size_t number, Parsed& parsed) {
  if (line.size() > kMaxLineBytes) return Report(parsed, number, "longer than the longest line read");
  // Allows for files saved with "\r\n" line ends, since Parse splits at '\n' alone.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  line = Trim(line);
  if (line.empty() || line.front() == '#') return;
  // The first '=' splits the line, and later ones belong to the value: `a = "x=y"` gives the key
  // `a` and the string `x=y`.
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return Report(parsed, number, "no '='");
  const std::string_view key = Trim(line.substr(0, equals));
  if (!IsValidKey(key)) return Report(parsed, number, "not a valid key");
  std::string why;
  auto value = ParseValue(Trim(line.substr(equals + 1)), why);
  if (!value) return Report(parsed, number, std::string(key) + ": " + why);
  // The entry is stored before the duplicate is reported, so this problem does not mean that the
  // line was skipped.
  const bool inserted = parsed.entries.insert_or_assign(std::string(key), std::move(*value)).second;
  if (!inserted) Report(parsed, number, std::string(key) + " given again; the later value is used");
}

void AppendString(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
          constexpr char kHex[] = "0123456789ABCDEF";
          out += "\\u00";
          out += kHex[(c >> 4) & 0xF];
          out += kHex[c & 0xF];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

// The shortest text that reads back as the same float, always with a '.' or an exponent so
// that it does not read back as a whole number.
void AppendFloat(std::string& out, float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  out += text;
  // 3.0f prints as `3`, which LooksWhole would turn into an int32, so it is written `3.0`; `1e+10`
  // already has its mark. Infinity and NaN never get here, as Format drops them.
  if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

}  // namespace

bool IsValidKey(std::string_view key) {
  if (key.empty() || key.size() > kMaxKeyBytes) return false;
  for (const char c : key) {
    if (!IsKeyChar(c)) return false;
  }
  return true;
}

Parsed Parse(std::string_view text) {
  Parsed parsed;
  if (text.size() > kMaxTextBytes) {
    Report(parsed, "the text is longer than " + std::to_string(kMaxTextBytes) + " bytes; the rest is ignored");
    text = text.substr(0, kMaxTextBytes);
  }
  // A byte order mark left in place would become part of the first line and spoil its key or its
  // '#'.
  if (text.starts_with(kBom)) text.remove_prefix(kBom.size());
  std::size_t number = 1;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    ParseLine(text.substr(0, end), number++, parsed);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return parsed;
}

std::string Format(const KeyValueEntries& entries) {
  std::string out(kHeader);
  for (const auto& [key, value] : entries) {
    // Entries that the reader would refuse are left out, so they cannot come back as problems on
    // the next load.
    if (!IsValidKey(key)) continue;
    if (const float* number = std::get_if<float>(&value); number && !std::isfinite(*number)) continue;
    out += key;
    out += " = ";
    if (const auto* whole = std::get_if<std::int32_t>(&value)) out += std::to_string(*whole);
    if (const auto* number = std::get_if<float>(&value)) AppendFloat(out, *number);
    // ParseString rejects a string that is not UTF-8, so bad bytes are replaced here rather than
    // losing the whole entry on reading.
    if (const auto* text = std::get_if<std::string>(&value)) AppendString(out, Utf8::Sanitize(*text));
    out += '\n';
  }
  return out;
}

}  // namespace KeyValueText

/*
 * Turns the parameter texts held in the operand map into the values that command handlers ask for.
 * Each getter looks its key up anew and parses the text at that moment, so nothing converted is
 * cached; only NUMBER is also parsed when it is stored. The coordinate getters build on one
 * another: GetLocal takes the target from GetAbsolute, and both saturate through TruncateToInt.
 * Apart from the records, a recursive folder walk fills the static name table shared by all of
 * them.
 */
#include "script/script_command.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/number_text.h"

namespace ADV::Common {
namespace {

using Engine::NumberText::ParseBool;
using Engine::NumberText::ParseFloat;
using Engine::NumberText::ParseInt32;

// Truncates toward zero, saturating instead of overflowing for out-of-range products.
int TruncateToInt(double value) {
  // NaN must go first: clamp would let it through, and converting it to int is undefined.
  if (std::isnan(value)) return 0;
  value = std::clamp(value, -2147483648.0, 2147483647.0);
  return static_cast<int>(value);
}

}  // namespace

void ScriptCommand::Set(std::string_view key, std::optional<std::string_view> value) {
  if (key == "NUMBER") SetNumber(value);
  operand.Set(key, value);
}

void ScriptCommand::SetNumber(std::optional<std::string_view> value) {
  // A valueless or malformed NUMBER leaves the earlier number in place, though Set still stores
  // its key in the map.
  if (!value) return;
  if (const auto n = ParseInt32(*value)) number = *n;
}

std::optional<std::string> ScriptCommand::Get(std::string_view key) const {
  const auto entry = operand.Find(key);
  if (!entry) return std::nullopt;
  return std::string(entry->value.value_or(std::string_view()));
}

namespace {

// The stored text converted by `parse`; the default when absent, valueless or malformed.
template <class T, class Parse>
T ParsedOr(const OperandMap& operand, std::string_view key, T defaultValue, Parse parse) {
  const auto entry = operand.Find(key);
  if (!entry || !entry->value) return defaultValue;
  return parse(*entry->value).value_or(defaultValue);
}

}  // namespace

template <>
int ScriptCommand::Get<int>(std::string_view key, int defaultValue) const {
  return ParsedOr(operand, key, defaultValue, ParseInt32);
}

template <>
float ScriptCommand::Get<float>(std::string_view key, float defaultValue) const {
  return ParsedOr(operand, key, defaultValue, ParseFloat);
}

template <>
bool ScriptCommand::Get<bool>(std::string_view key, bool defaultValue) const {
  return ParsedOr(operand, key, defaultValue, ParseBool);
}

template <>
std::string ScriptCommand::Get<std::string>(std::string_view key, std::string defaultValue) const {
  const auto entry = operand.Find(key);
  // Unlike the numeric getters, a key present without a value gives the empty string here, not the
  // default.
  if (!entry) return defaultValue;
  return std::string(entry->value.value_or(std::string_view()));
}

std::optional<std::vector<std::string>> ScriptCommand::GetArray(std::string_view key,
                                                                 char separator) const {
  const auto text = Get(key);
  if (!text) return std::nullopt;
  std::vector<std::string> parts;
  std::size_t start = 0;
  // The loop runs one step past the end to close the last part, so "a,,b" split at ',' gives "a",
  // "" and "b", and an empty text gives one empty part.
  for (std::size_t i = 0; i <= text->size(); ++i) {
    if (i == text->size() || (*text)[i] == separator) {
      parts.push_back(text->substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

float ScriptCommand::GetRotation(float d) const {
  const auto bank = Get("BANK");
  if (bank && bank->find('@') != std::string::npos) {
    std::string text = *bank;
    // Only the first '@' is dropped, so "@90" reads as 90 and the caller is not told that the mark
    // was there.
    text.erase(text.find('@'), 1);
    return ParseFloat(text).value_or(d);
  }
  return Get<float>("BANK", d);
}

int ScriptCommand::GetOrder(int currentOrder) const {
  if (IsSet("ORDER") && subAction != "change") return Get<int>("ORDER", 0);
  return currentOrder;
}

int ScriptCommand::GetPosition(std::string_view key, int d, float assetScale) const {
  const auto text = Get(key);
  if (!text) return d;
  const auto value = ParseInt32(*text);
  if (!value) return d;
  // Fractions are cut toward zero: at scale 1.5, 101 gives 151 and -101 gives -151.
  return TruncateToInt(static_cast<double>(assetScale) * *value);
}

// With current 100, "30" gives 30, "@30" gives 130, "<30" gives -30, "@<30" gives 70 and a lone
// "<" gives -100. '^' acts as '<', and '_' as '>'.
int ScriptCommand::GetAbsolute(std::string_view key, int current) const {
  const auto stored = Get(key);
  if (!stored) return current;
  std::string_view text = *stored;
  if (text.empty()) return 0;
  // Declared outside the branch because text becomes a view into it and is read until the end.
  std::string withoutAt;
  bool relative = false;
  if (const auto at = text.find('@'); at != std::string_view::npos) {
    withoutAt = std::string(text.substr(0, at)).append(text.substr(at + 1));
    text = withoutAt;
    relative = true;
  }
  // Wide arithmetic: "current + n" must not overflow on extreme script values.
  auto result = [&](long long value) { return TruncateToInt(static_cast<double>(value)); };
  const char first = text.empty() ? '\0' : text.front();
  if (first == '<' || first == '^' || first == '>' || first == '_') {
    const bool minus = first == '<' || first == '^';
    const std::string_view rest = text.substr(1);
    if (rest.empty()) return minus ? result(-static_cast<long long>(current)) : current;
    const auto n = ParseInt32(rest);
    if (!n) return current;  // malformed: keep the current value
    if (minus) return relative ? result(static_cast<long long>(current) - *n) : result(-static_cast<long long>(*n));
    return relative ? result(static_cast<long long>(current) + *n) : *n;
  }
  const auto n = ParseInt32(text);
  if (!n) return current;
  return relative ? result(static_cast<long long>(current) + *n) : *n;
}

int ScriptCommand::GetLocal(std::string_view key, int current) const {
  // The subtraction is done in double because two ints can lie further apart than an int holds.
  // With current 100, "30" gives -70, and an absent key gives 0.
  return TruncateToInt(static_cast<double>(GetAbsolute(key, current)) - current);
}

void ScriptCommand::SetFileList(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(path, ec)) return;
  std::vector<fs::path> files;
  std::vector<fs::path> folders;
  for (const auto& entry : fs::directory_iterator(path, ec)) {
    (entry.is_directory(ec) ? folders : files).push_back(entry.path());
  }
  // Directory iteration has no specified order; sorting makes the winner among equal names the
  // same on every run.
  std::sort(files.begin(), files.end());
  std::sort(folders.begin(), folders.end());
  for (const auto& file : files) {
    const std::string ext = file.extension().string();
    const std::string name = file.filename().string();
    if (ext == ".meta" || ext == ".db" || name == ".DS_Store" || ext == ".DS_Store") continue;
    const std::string stem = file.stem().string();
    const fs::path folder = fs::relative(file.parent_path(), resourcesPath, ec);
    std::string relativePath = folder.generic_string();
    if (relativePath == ".") relativePath.clear();
    // emplace keeps an existing entry, also one from an earlier call. With the resources folder as
    // root, bg/sky.png is stored as "sky" with the value "bg/sky".
    fileList.emplace(stem, relativePath.empty() ? stem : relativePath + "/" + stem);
  }
  // Subfolders come after this folder's own files, so a file here wins over one of the same name
  // deeper down.
  for (const auto& folder : folders) SetFileList(folder.string());
}

}  // namespace ADV::Common

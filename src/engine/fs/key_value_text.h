// The text form of the settings store: one `KEY = VALUE` a line, values typed by how they are
// written (a whole number, a decimal number, a quoted string). The reader forgives whatever a
// hand edit or a damaged disk may leave: bad lines are skipped and reported, never fatal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Engine {

using KeyValue = std::variant<std::int32_t, float, std::string>;
using KeyValueEntries = std::map<std::string, KeyValue, std::less<>>;

namespace KeyValueText {

// Longer inputs are read up to this size; the rest is reported and ignored.
inline constexpr std::size_t kMaxTextBytes = 1 << 20;
// Longer lines are skipped whole.
inline constexpr std::size_t kMaxLineBytes = 4096;
inline constexpr std::size_t kMaxKeyBytes = 128;
// Problems beyond this many are only counted.
inline constexpr std::size_t kMaxProblems = 20;

struct Parsed {
  KeyValueEntries entries;
  std::vector<std::string> problems;  // "line N: why", at most kMaxProblems of them
  std::size_t problemCount = 0;       // every problem, listed or not
};

// 1 to kMaxKeyBytes of ASCII letters, digits, '_', '.' and '-'.
bool IsValidKey(std::string_view key);

Parsed Parse(std::string_view text);
// Every entry sorted by key under a comment line; Parse gives the same entries back for every
// key that IsValidKey accepts, every finite float and every valid UTF-8 string.
std::string Format(const KeyValueEntries& entries);

}  // namespace KeyValueText

}  // namespace Engine

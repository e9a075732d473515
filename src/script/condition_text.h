// Matchers for the variable forms of conditions, written out by hand because they run on the
// reader's per-line path. Each gives exactly what a leftmost regular-expression search for
// its pattern gives (the patterns are quoted at each function); the tests check both agree.
#pragma once

#include <optional>
#include <string_view>

namespace ADV::Common::ConditionText {

struct NameAndNumber {
  std::string_view name;
  std::string_view number;
};

// `(?<name>[a-zA-Z0-9]+)\[(?<elements>[0-9]+)\]`
std::optional<NameAndNumber> FindIndexed(std::string_view text);
// `(?<name>[a-zA-Z0-9]+):(?<elements>[0-9]+)`
std::optional<NameAndNumber> FindColon(std::string_view text);
// `[0-9]`
bool HasDigit(std::string_view text);

struct Comparison {
  std::string_view left;
  std::string_view op;
  std::string_view right;
};
// `if\s+(?<left>[a-zA-Z0-9:\[\]]+)\s*(?<op>[><=!]+)\s*(?<right>[a-zA-Z0-9:]+)` with Unicode \s.
std::optional<Comparison> FindIfComparison(std::string_view text);

}  // namespace ADV::Common::ConditionText

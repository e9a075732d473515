// Regular expressions with named groups, on PCRE2. Patterns are compiled once (they are
// constants of the formats we read); subjects may be any bytes, malformed UTF-8 included.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class RegexMatch;

class Regex {
 public:
  // Compiles with Unicode semantics (\s, \w follow Unicode classes). A pattern that does not
  // compile is a programming error: it aborts with the pattern in the message.
  explicit Regex(std::string_view pattern);
  // For patterns that come from game data: none, with the reason in `error`, when the pattern
  // does not compile or has more groups than a match holds.
  static std::unique_ptr<Regex> TryCompile(std::string_view pattern, std::string* error = nullptr);
  ~Regex();
  Regex(const Regex&) = delete;
  Regex& operator=(const Regex&) = delete;

  // Leftmost match at or after `start` (a search, not a whole-text match).
  std::optional<RegexMatch> Search(std::string_view subject, std::size_t start = 0) const;

  // Every non-overlapping match, left to right.
  std::vector<RegexMatch> SearchAll(std::string_view subject) const;

  int GroupNumber(std::string_view name) const;

 private:
  struct Impl;
  Regex() = default;
  static bool Compile(Impl& impl, std::string_view pattern, std::string& error);
  std::unique_ptr<Impl> impl_;
};

// One match: group 0 is the whole match. Views point into the searched subject. Groups are
// held inline: matching is on the script reader's per-line path and must not allocate.
class RegexMatch {
 public:
  static constexpr int kMaxGroups = 8;  // the whole match and up to seven groups

  std::size_t Begin(int group = 0) const { return spans_[group].first; }
  std::size_t End(int group = 0) const { return spans_[group].second; }
  bool Matched(int group) const;
  // The group's text; empty for a group that did not take part.
  std::string_view Group(int group) const;
  std::string_view Group(std::string_view name) const;

 private:
  friend class Regex;
  RegexMatch(const Regex* regex, std::string_view subject) : regex_(regex), subject_(subject) {}
  const Regex* regex_;
  std::string_view subject_;
  std::array<std::pair<std::size_t, std::size_t>, kMaxGroups> spans_{};
  int count_ = 0;
};

}  // namespace Engine

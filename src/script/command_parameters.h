// The keyword table of the script language: every keyword the reader recognises, with the
// names its positional parameters are stored under. Built once, shared, never changed.
#pragma once

#include <string_view>
#include <vector>

namespace ADV::Common {

class CommandParameters {
 public:
  using Names = std::vector<std::string_view>;

  static const CommandParameters& Instance();

  struct Keyword {
    std::string_view keyword;  // the table's own copy: valid for the whole run
    const Names* names;
  };
  // The keyword and its positional names; names is null when `word` is not a keyword
  // (case-sensitive).
  Keyword Lookup(std::string_view word) const;
  const Names* Find(std::string_view keyword) const { return Lookup(keyword).names; }
  bool Contains(std::string_view keyword) const { return Find(keyword) != nullptr; }

 private:
  CommandParameters();
  struct Slot {
    std::string_view keyword;
    Names names;
  };
  std::vector<Slot> slots_;
  std::vector<int> buckets_;  // open addressing over slots_, -1 empty
  std::size_t mask_ = 0;
};

}  // namespace ADV::Common

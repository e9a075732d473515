// Where a line of Japanese text may break, from ICU's line break iterator with the strict
// Japanese rules: never before 。、」』）ー or small kana, never after 「『（. One iterator is
// made per breaker and reused, since making one reads ICU's rule data.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace Engine::Text {

class LineBreaker {
 public:
  LineBreaker();
  ~LineBreaker();
  LineBreaker(const LineBreaker&) = delete;
  LineBreaker& operator=(const LineBreaker&) = delete;

  // Code point indices, ascending, where a new line may begin (never 0 or the text's end).
  // Without ICU's data (logged once) every character boundary is allowed.
  std::vector<int> Opportunities(std::u32string_view paragraph);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace Engine::Text

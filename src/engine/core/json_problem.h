// Where a text that does not read as JSON goes wrong, told as a writer's editor counts: the
// line and column (from 1) of the character the reader stopped at, and what it expected there.
#pragma once

#include <string>
#include <string_view>

namespace Engine {

struct JsonProblem {
  int line = 0;  // 0 when the text reads as JSON
  int column = 0;
  std::string message;  // "syntax error while parsing object - unexpected '}'; expected string literal"
};

JsonProblem FindJsonProblem(std::string_view text);

}  // namespace Engine

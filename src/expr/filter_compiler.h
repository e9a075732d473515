// Entry point of the expression compiler: turns the condition text of a script line
// (`lflg[3] == 1 && gwrk[2] >= 5`) into syntax trees. Evaluating them is the caller's
// business. Compiling never throws; a malformed expression is a failed compile.
#pragma once

#include <optional>
#include <string_view>

#include "expr/syntax_forest.h"

namespace Tarvexa {

class FilterCompiler {
 public:
  // The trees of `text` in source order, or nothing when it does not compile. The text
  // is read leniently: a stray '=', '&' or '|' is a symbol, an open string runs to the end.
  static std::optional<Types::SyntaxForest> Parse(std::string_view text) noexcept;
};

}  // namespace Tarvexa

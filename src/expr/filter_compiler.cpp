#include "expr/filter_compiler.h"

#include <exception>

#include "expr/ast_builder.h"
#include "expr/tokenizer.h"

namespace Tarvexa {

std::optional<Types::SyntaxForest> FilterCompiler::Parse(std::string_view text) noexcept {
  try {
    Internal::Tokenizer tokenizer(text);
    return Internal::ASTBuilder::Generate(tokenizer, true);
  } catch (const std::exception&) {
    // Only running out of memory gets here; to the script it is one more failed compile.
    return std::nullopt;
  }
}

}  // namespace Tarvexa

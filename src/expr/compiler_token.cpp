/*
 * Answers a token's classification questions from its type alone, through the shared token type
 * helpers, and writes its text form.
 */
#include "expr/compiler_token.h"

#include "expr/token_type_extensions.h"

namespace Tarvexa::Types {

namespace Ext = Tarvexa::Internal::Extensions;

bool CompilerToken::IsOperator() const { return Ext::IsOperator(type_); }
bool CompilerToken::IsBooleanOperator() const { return Ext::IsBooleanOperator(type_); }
bool CompilerToken::IsUnaryOperator() const { return Ext::IsUnaryOperator(type_); }
bool CompilerToken::IsSymbol() const { return Ext::IsSymbol(type_); }
bool CompilerToken::IsConstant() const { return Ext::IsConstant(type_); }

std::string CompilerToken::ToString() const {
  std::string out;
  AppendTo(out);
  return out;
}

// Appends to the caller's buffer, so printing a whole tree grows one string instead of making a
// temporary per token.
void CompilerToken::AppendTo(std::string& out) const {
  out += TokenTypeName(type_);
  out += ": ";
  if (value_) out += *value_;
}

}  // namespace Tarvexa::Types

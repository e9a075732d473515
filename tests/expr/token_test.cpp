/*
 * Pins down the token vocabulary that the tokenizer and the tree builder share: the number and
 * name of each token type, the classes a token belongs to, and the text forms of tokens and parse
 * errors. Tokens are built directly here, without any source text, so a failure points at these
 * types and not at the parsing.
 */
#include "expr/compiler_token.h"

#include <gtest/gtest.h>

#include <string>

#include "expr/parse_exception.h"
#include "expr/token_type.h"

namespace {

using Tarvexa::Types::CompilerToken;
using Tarvexa::Types::TokenType;
using Tarvexa::Types::TokenTypeName;

TEST(TokenType, NamesFollowTheFixedValues) {
  // Indexed by the enumerator's value, which stored data and callers rely on.
  const char* const kNames[] = {
      "UnaryPlus",    "UnaryMinus",     "Plus",           "Minus",        "Multiply",
      "Divide",       "Modulo",         "ShiftLeft",      "ShiftRight",   "Equals",
      "EqualsI",      "NotEquals",      "NotEqualsI",     "Regexp",       "NotRegexp",
      "Contains",     "ContainsI",      "NotContains",    "NotContainsI", "And",
      "Or",           "Not",            "LessThan",       "GreaterThan",  "LessThanEquals",
      "GreaterThanEquals", "OpenBracket", "CloseBracket", "ArrayStart",   "ArrayEnd",
      "ArrayDelimiter", "ArrayNode",    "IndexerStart",   "IndexerEnd",   "IndexerNode",
      "Lambda",       "LambdaParameter", "PropertyAccess", "InvokeMethod", "Symbol",
      "String",       "Double",         "Long",           "ULong",        "Bool",
      "Null",         "Nop",            "Error"};
  // The loop below indexes kNames up to kTokenTypeCount, so a table of another length must stop
  // the build.
  static_assert(std::size(kNames) == Tarvexa::Types::kTokenTypeCount);
  for (int value = 0; value < Tarvexa::Types::kTokenTypeCount; ++value)
    EXPECT_EQ(TokenTypeName(static_cast<TokenType>(value)), kNames[value]) << value;
}

struct ClassCase {
  TokenType type;
  // The classes overlap: Not is an operator, boolean and unary at once, and each constant in the
  // table counts as a symbol too. Symbol itself is a symbol but no constant.
  bool isOperator, isBoolean, isUnary, isSymbol, isConstant;
};

TEST(TokenClasses, ClassifyByType) {
  // The boundaries of each class: ShiftRight/Equals for boolean operators, the access
  // operators that are operators but not boolean, Symbol/String/Null/Nop for the ranges.
  const ClassCase kCases[] = {
      {TokenType::UnaryMinus, true, false, true, false, false},
      {TokenType::Plus, true, false, false, false, false},
      {TokenType::ShiftRight, true, false, false, false, false},
      {TokenType::Equals, true, true, false, false, false},
      {TokenType::NotContainsI, true, true, false, false, false},
      {TokenType::And, true, true, false, false, false},
      {TokenType::Not, true, true, true, false, false},
      {TokenType::ArrayDelimiter, true, true, false, false, false},
      {TokenType::Lambda, true, true, false, false, false},
      {TokenType::PropertyAccess, true, false, false, false, false},
      {TokenType::InvokeMethod, true, false, false, false, false},
      {TokenType::OpenBracket, false, false, false, false, false},
      {TokenType::IndexerNode, false, false, false, false, false},
      {TokenType::LambdaParameter, false, false, false, false, false},
      {TokenType::Symbol, false, false, false, true, false},
      {TokenType::String, false, false, false, true, true},
      {TokenType::Null, false, false, false, true, true},
      {TokenType::Nop, false, false, false, false, false},
  };
  for (const ClassCase& c : kCases) {
    // Position and length are fillers, because the expected classes depend on the type alone.
    const CompilerToken token(c.type, 0, 1);
    // The checks below compare plain flags, so the trace is what tells which type failed.
    SCOPED_TRACE(std::string(TokenTypeName(c.type)));
    EXPECT_EQ(token.IsOperator(), c.isOperator);
    EXPECT_EQ(token.IsBooleanOperator(), c.isBoolean);
    EXPECT_EQ(token.IsUnaryOperator(), c.isUnary);
    EXPECT_EQ(token.IsSymbol(), c.isSymbol);
    EXPECT_EQ(token.IsConstant(), c.isConstant);
  }
}

// The colon and the space are printed even without a value, so an operator gives "Equals: " and an
// empty string literal "String: ". The two cannot be told apart by the presence of a value in this
// form.
TEST(TokenText, TypeColonValue) {
  EXPECT_EQ(CompilerToken(TokenType::Symbol, "lflg", 0, 4).ToString(), "Symbol: lflg");
  EXPECT_EQ(CompilerToken(TokenType::Equals, 5, 2).ToString(), "Equals: ");
  EXPECT_EQ(CompilerToken(TokenType::String, "", 0, 2).ToString(), "String: ");
}

// what() joins the text, ", Position: " and the number without touching the text, so its own full
// stop stays in front of the comma. Text() and Position() return the parts unjoined.
TEST(ParseExceptionText, MessageNamesThePosition) {
  const Tarvexa::ParseException e("Unexpected string termination.", 7);
  EXPECT_STREQ(e.what(), "Unexpected string termination., Position: 7");
  EXPECT_EQ(e.Text(), "Unexpected string termination.");
  EXPECT_EQ(e.Position(), 7);
}

}  // namespace

/*
 * Maps a token type to its printed name by using the enum value as an array index.
 */
#include "expr/token_type.h"

#include <array>

namespace Tarvexa::Types {
namespace {

// Order matters: the name at index i belongs to the enumerator with value i, so a new enumerator
// needs its name at the same position. Too many names fail to compile, but too few leave empty
// names at the end.
constexpr std::array<std::string_view, kTokenTypeCount> kNames = {
    "UnaryPlus",     "UnaryMinus",     "Plus",         "Minus",
    "Multiply",      "Divide",         "Modulo",       "ShiftLeft",
    "ShiftRight",    "Equals",         "EqualsI",      "NotEquals",
    "NotEqualsI",    "Regexp",         "NotRegexp",    "Contains",
    "ContainsI",     "NotContains",    "NotContainsI", "And",
    "Or",            "Not",            "LessThan",     "GreaterThan",
    "LessThanEquals", "GreaterThanEquals", "OpenBracket", "CloseBracket",
    "ArrayStart",    "ArrayEnd",       "ArrayDelimiter", "ArrayNode",
    "IndexerStart",  "IndexerEnd",     "IndexerNode",  "Lambda",
    "LambdaParameter", "PropertyAccess", "InvokeMethod", "Symbol",
    "String",        "Double",         "Long",         "ULong",
    "Bool",          "Null",           "Nop",          "Error",
};

}  // namespace

// The view refers to a string literal, so it stays valid for the whole run.
std::string_view TokenTypeName(TokenType type) {
  const auto index = static_cast<std::size_t>(type);
  return index < kNames.size() ? kNames[index] : std::string_view("?");
}

}  // namespace Tarvexa::Types

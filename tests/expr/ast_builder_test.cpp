/*
 * Compares the syntax trees built from expression text with nested text such as "Or(And(a, b),
 * c)", and checks how the builder reports input it rejects. The tree tables go through
 * FilterCompiler::Parse, which runs tokenizer and builder together. The error table calls the two
 * stages itself, since only GenerateInternal lets the builder's exception out, while Generate and
 * Parse turn it into an empty result. Node positions are offsets into the source text.
 */
#include "expr/ast_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expr/filter_compiler.h"
#include "expr/parse_exception.h"
#include "expr/tokenizer.h"
#include "tree_shape.h"

namespace {

using Tarvexa::FilterCompiler;
using Tarvexa::ParseException;
using Tarvexa::Internal::ASTBuilder;
using Tarvexa::Internal::Tokenizer;
using Tarvexa::Types::TokenType;
using TarvexaTest::Shape;
using TarvexaTest::Shapes;

struct TreeCase {
  const char* name;
  const char* text;
  const char* trees;  // Shape of each tree, joined by " ; "
};

class BuilderTrees : public testing::TestWithParam<TreeCase> {};

TEST_P(BuilderTrees, BuildsTrees) {
  const TreeCase& c = GetParam();
  EXPECT_EQ(Shapes(FilterCompiler::Parse(c.text)), c.trees) << c.text;
}

// GoogleTest needs names to be unique only within one instantiation, so "Empty" can stand in both
// Arrays and Incomplete.
std::string CaseName(const testing::TestParamInfo<TreeCase>& info) { return info.param.name; }

// An operand that follows a finished expression starts a new tree: in "a b == c" the a stands
// alone and b becomes the left side of Equals. The lone '=' in "x = 1" adds no tree of its own.
INSTANTIATE_TEST_SUITE_P(
    Conditions, BuilderTrees,
    testing::Values(
        TreeCase{"FlagCondition", "lflg[3] == 1 && gflg[2] >= 1",
                 "And(Equals(IndexerNode(lflg, 3), 1), "
                 "GreaterThanEquals(IndexerNode(gflg, 2), 1))"},
        TreeCase{"TextOperators", "name =@i 'ab' || s !~ \"^x\"",
                 "Or(ContainsI(name, \"ab\"), NotRegexp(s, \"^x\"))"},
        TreeCase{"TwoExpressions", "a b", "a ; b"},
        TreeCase{"SecondExpressionContinues", "a b == c", "a ; Equals(b, c)"},
        TreeCase{"StrayEqualsGivesTwoTrees", "x = 1", "x ; 1"}),
    CaseName);

// && and || share one precedence level and group from the left, unlike in C++: "a || b && c" gives
// And(Or(a, b), c). Lambda is the operator here that groups from the right.
INSTANTIATE_TEST_SUITE_P(
    Precedence, BuilderTrees,
    testing::Values(
        TreeCase{"AndThenOr", "a && b || c", "Or(And(a, b), c)"},
        TreeCase{"OrThenAnd", "a || b && c", "And(Or(a, b), c)"},
        TreeCase{"MultiplyFirst", "1 + 2 * 3", "Plus(1, Multiply(2, 3))"},
        TreeCase{"MultiplyLeft", "1 * 2 + 3", "Plus(Multiply(1, 2), 3)"},
        TreeCase{"SubtractLeftAssociative", "a - b - c", "Minus(Minus(a, b), c)"},
        TreeCase{"ShiftBelowAdd", "1 << 2 + 3", "ShiftLeft(1, Plus(2, 3))"},
        TreeCase{"ComparisonsBelowEquality", "a < b == c > d",
                 "Equals(LessThan(a, b), GreaterThan(c, d))"},
        TreeCase{"NotBindsTighterThanEquals", "!a == b", "Equals(Not(a), b)"},
        TreeCase{"NotNests", "!!a", "Not(Not(a))"},
        TreeCase{"LambdaRightAssociative", "x => y => x + y",
                 "Lambda(x, Lambda(y, Plus(x, y)))"},
        TreeCase{"ParenthesesGroup", "(a + b) * c", "Multiply(Plus(a, b), c)"}),
    CaseName);

// A sign is unary at the start of the text or after an operator. Straight after '(' it stays
// binary and gets Nop as its left operand, so "1 + (-x)" must not pull the 1 into the parentheses.
INSTANTIATE_TEST_SUITE_P(
    Signs, BuilderTrees,
    testing::Values(
        TreeCase{"LeadingMinus", "-x", "UnaryMinus(x)"},
        TreeCase{"LeadingPlus", "+x", "UnaryPlus(x)"},
        TreeCase{"MinusAfterParenStaysBinary", "(-x)", "Minus(Nop, x)"},
        TreeCase{"ParenBoundsTheMissingOperand", "1 + (-x)", "Plus(1, Minus(Nop, x))"},
        TreeCase{"MinusAfterOperator", "a * -b", "Multiply(a, UnaryMinus(b))"},
        TreeCase{"SignBindsTighterThanMultiply", "-a * b", "Multiply(UnaryMinus(a), b)"},
        TreeCase{"MinusAfterValue", "a[1] - 2", "Minus(IndexerNode(a, 1), 2)"}),
    CaseName);

// InvokeMethod keeps the callee on the left and the arguments on the right: Nop for none, an
// ArrayDelimiter tree for several. Parentheses leave no node behind, so "a[(i)]" still has a
// single token as its index.
INSTANTIATE_TEST_SUITE_P(
    Access, BuilderTrees,
    testing::Values(
        TreeCase{"Call", "f(x)", "InvokeMethod(f, x)"},
        TreeCase{"CallWithoutArguments", "f()", "InvokeMethod(f, Nop)"},
        TreeCase{"CallWithTwoArguments", "f(x, y)", "InvokeMethod(f, ArrayDelimiter(x, y))"},
        TreeCase{"CallInComparison", "f(x) == 1", "Equals(InvokeMethod(f, x), 1)"},
        TreeCase{"Property", "a.b", "PropertyAccess(a, b)"},
        TreeCase{"PropertyChain", "a.b.c", "PropertyAccess(PropertyAccess(a, b), c)"},
        TreeCase{"MethodOfProperty", "a.b(c)", "InvokeMethod(PropertyAccess(a, b), c)"},
        TreeCase{"IndexerOfSymbol", "lwrk[0]", "IndexerNode(lwrk, 0)"},
        TreeCase{"IndexerWithParenthesizedIndex", "a[(i)]", "IndexerNode(a, i)"}),
    CaseName);

// Delimiters nest to the right, and a filled array holds its elements on the left and Nop on the
// right. An empty array is a bare ArrayNode with no children, which is how the two differ.
INSTANTIATE_TEST_SUITE_P(
    Arrays, BuilderTrees,
    testing::Values(
        TreeCase{"ThreeElements", "{1, 2, 3}",
                 "ArrayNode(ArrayDelimiter(1, ArrayDelimiter(2, 3)), Nop)"},
        TreeCase{"OneElement", "{1}", "ArrayNode(1, Nop)"},
        TreeCase{"Empty", "{}", "ArrayNode"},
        TreeCase{"ElementsAreExpressions", "{a + b * c, -d}",
                 "ArrayNode(ArrayDelimiter(Plus(a, Multiply(b, c)), UnaryMinus(d)), Nop)"},
        TreeCase{"TrailingCommaDropped", "{1, 2,}", "ArrayNode(ArrayDelimiter(1, 2), Nop)"},
        TreeCase{"Nested", "{{1}, {}}",
                 "ArrayNode(ArrayDelimiter(ArrayNode(1, Nop), ArrayNode), Nop)"},
        TreeCase{"ComparedToArray", "x == {1, 2}",
                 "Equals(x, ArrayNode(ArrayDelimiter(1, 2), Nop))"}),
    CaseName);

// Unfinished text still compiles. Open brackets end with the text, a surplus ')' is ignored and a
// missing right operand shows as "_". In "(a +) * 2" the parenthesis keeps the 2 from filling the
// gap.
INSTANTIATE_TEST_SUITE_P(
    Incomplete, BuilderTrees,
    testing::Values(
        TreeCase{"Empty", "", "*ERROR*"},
        TreeCase{"OnlyWhitespace", " \t", "*ERROR*"},
        TreeCase{"OnlyParentheses", "()", "*ERROR*"},
        TreeCase{"MissingRightOperand", "a ==", "Equals(a, _)"},
        TreeCase{"MissingRightOperandInParentheses", "(a +) * 2", "Multiply(Plus(a, _), 2)"},
        TreeCase{"OperatorBeforeOpenParen", "a == (", "Equals(a, _)"},
        TreeCase{"UnclosedParen", "(a + b", "Plus(a, b)"},
        TreeCase{"UnclosedCall", "f(x", "InvokeMethod(f, x)"},
        TreeCase{"UnclosedIndexer", "a[1", "IndexerNode(a, 1)"},
        TreeCase{"UnclosedArray", "{1, 2", "ArrayNode(ArrayDelimiter(1, 2), Nop)"},
        TreeCase{"UnmatchedCloseParen", "a + b)", "Plus(a, b)"}),
    CaseName);

// The exact text form, whose format callers log and compare.
TEST(BuilderDump, FormatsLeftTokenRight) {
  // A unary operator keeps its operand on the left, so nothing follows its token text. The double
  // space after "Equals:" comes from the token's empty value followed by the separator.
  const struct {
    const char* text;
    const char* dump;
  } kCases[] = {
      {"a == 1", "<< Symbol: a > Equals:  < Long: 1 >>"},
      {"-x", "<< Symbol: x > UnaryMinus:  >"},
      {"a ==", "<< Symbol: a > Equals:  >"},
      {"f()", "<< Symbol: f > InvokeMethod:  < Nop:  >>"},
      {"a[2]", "<< Symbol: a > IndexerNode: [ < Long: 2 >>"},
      {"{}", "< ArrayNode: { >"},
      {"'x y'", "< String: x y >"},
      {"", "< Nop: *ERROR* >"},
  };
  for (const auto& c : kCases) {
    const auto forest = FilterCompiler::Parse(c.text);
    ASSERT_TRUE(forest.has_value()) << c.text;
    // First() would hide a surplus tree, so the size is checked before it.
    ASSERT_EQ(forest->Size(), 1u) << c.text;
    EXPECT_EQ(forest->First().ToString(), c.dump) << c.text;
    EXPECT_EQ(forest->First().Dump(), c.dump) << c.text;
  }
}

TEST(BuilderNodes, SynthesizedTokensCarryTheirSource) {
  const auto error = FilterCompiler::Parse("");
  ASSERT_TRUE(error.has_value());
  const auto& errorToken = error->First().Token();
  EXPECT_EQ(errorToken.Type(), TokenType::Nop);
  // The error node matches no place in the text, hence position -1 and length 0.
  EXPECT_EQ(errorToken.Position(), -1);
  EXPECT_EQ(errorToken.Length(), 0);

  // The indexer and the array node stand where their opening bracket stood.
  const auto forest = FilterCompiler::Parse("x == a[1] || {2}");
  ASSERT_TRUE(forest.has_value());
  // == binds tighter than ||, so the root is Or, with Equals(x, a[1]) on its left and the array on
  // its right.
  const auto* orNode = &forest->First();
  const auto* indexer = orNode->Left()->Right();
  const auto* array = orNode->Right();
  EXPECT_EQ(indexer->Token().Type(), TokenType::IndexerNode);
  EXPECT_EQ(indexer->Token().Position(), 6);
  EXPECT_EQ(array->Token().Type(), TokenType::ArrayNode);
  EXPECT_EQ(array->Token().Position(), 13);
}

// --- Errors: the builder throws; Generate and Parse turn that into a failed compile. ----

struct BuilderErrorCase {
  const char* name;
  const char* text;
  // Compared with Text(), which lacks the ", Position: n" ending that what() adds.
  const char* message;
  int position;
};

class BuilderErrors : public testing::TestWithParam<BuilderErrorCase> {};

TEST_P(BuilderErrors, ThrowsAndFailsTheCompile) {
  const BuilderErrorCase& c = GetParam();
  // Lenient tokenizing, so that a failure can only come from the builder.
  const auto tokens = Tokenizer(c.text).Parse(true);
  try {
    ASTBuilder::GenerateInternal(tokens);
    ADD_FAILURE() << "no exception for " << c.text;
  } catch (const ParseException& e) {
    EXPECT_EQ(e.Text(), c.message);
    EXPECT_EQ(e.Position(), c.position);
  }
  EXPECT_FALSE(ASTBuilder::Generate(tokens).has_value());
  EXPECT_FALSE(FilterCompiler::Parse(c.text).has_value());
}

// An indexer error points at the token before the ']', or at the last token if none closes it: in
// "a[1 + 2]" that is the 2 at offset 6, in "a[]" the '[' at 1. A missing comma is reported where
// the second element starts, as with the b at offset 5 in "{(a) b}".
INSTANTIATE_TEST_SUITE_P(
    Table, BuilderErrors,
    testing::Values(
        BuilderErrorCase{"IndexIsExpression", "a[1 + 2]", "Indexer should be one token.", 6},
        BuilderErrorCase{"IndexIsSigned", "lflg[-1] == 1", "Indexer should be one token.", 6},
        BuilderErrorCase{"IndexMissing", "a[] == 1", "Indexer should be one token.", 1},
        BuilderErrorCase{"UnmatchedIndexerEnd", "a]", "Indexer should be one token.", 0},
        BuilderErrorCase{"UnclosedEmptyIndexer", "a[", "Indexer should be one token.", 1},
        BuilderErrorCase{"ParenthesizedElementsAdjacent", "{(a) b}",
                         "Array elements must be delimitered ','.", 5},
        BuilderErrorCase{"ArraysAdjacent", "{{} {}}",
                         "Array elements must be delimitered ','.", 4}),
    [](const testing::TestParamInfo<BuilderErrorCase>& info) {
      return std::string(info.param.name);
    });

// Here Generate reads from the tokenizer itself, so a strict tokenizer error must also end as an
// empty result. Reading uses a tokenizer up, so the lenient run gets a new one.
TEST(BuilderErrors, StrictTokenizerErrorFailsTheLazyGenerate) {
  Tokenizer strict("a = 1");
  EXPECT_FALSE(ASTBuilder::Generate(strict, false).has_value());
  Tokenizer lenient("a = 1");
  EXPECT_EQ(Shapes(ASTBuilder::Generate(lenient, true)), "a ; 1");
}

}  // namespace

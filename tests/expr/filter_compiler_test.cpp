/*
 * Runs FilterCompiler::Parse on very deep nesting and on stored fuzz inputs, and checks that a
 * copied forest keeps its trees alive. Measure gives the depth and the text length a tree should
 * have, and the length is compared with what ToString prints. The fuzz inputs also go through the
 * strict tokenizer, and they are read from the source tree, so the test needs those files at run
 * time.
 */
#include "expr/filter_compiler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/utf8.h"
#include "expr/parse_exception.h"
#include "expr/tokenizer.h"
#include "tree_shape.h"

namespace {

using Tarvexa::FilterCompiler;
using Tarvexa::Types::IASTNode;
using Tarvexa::Types::SyntaxForest;
using TarvexaTest::Measure;

std::string Repeat(const std::string& piece, std::size_t count) {
  std::string out;
  out.reserve(piece.size() * count);
  for (std::size_t i = 0; i < count; ++i) out += piece;
  return out;
}

// The text form must print every node exactly once.
void ExpectTextCoversTree(const IASTNode& tree) {
  EXPECT_EQ(tree.ToString().size(), Measure(&tree).textLength);
}

struct DeepCase {
  const char* name;
  // A function, so that the long text is built only when its case runs.
  std::function<std::string()> make;
  bool compiles;
  // Counted in nodes from the root, so a lone symbol has depth 1. Not read when compiles is false.
  std::size_t depth;  // of the first tree
};

class DeepInput : public testing::TestWithParam<DeepCase> {};

// Destroying, printing and building these trees must not recurse: each is deeper than
// a default thread stack could hold frame by frame.
TEST_P(DeepInput, CompilesPrintsAndFreesWithoutRecursion) {
  const DeepCase& c = GetParam();
  const std::string text = c.make();
  {
    // The forest is destroyed at the end of this block, which makes freeing the deep tree part of
    // the test.
    const auto forest = FilterCompiler::Parse(text);
    ASSERT_EQ(forest.has_value(), c.compiles);
    if (!forest) return;
    EXPECT_EQ(Measure(&forest->First()).depth, c.depth);
    ExpectTextCoversTree(forest->First());
  }
}

// At 100 bytes a frame, one call per level would already take about 10 MB of stack.
constexpr std::size_t kDeep = 100000;

// Parentheses add no depth, while each "!" adds a node above the x, hence kDeep + 1. The && chain
// leans left and the lambda chain right, so both directions are walked. The quotes pair up into
// empty strings, and the first tree is a single leaf.
INSTANTIATE_TEST_SUITE_P(
    Table, DeepInput,
    testing::Values(
        DeepCase{"NestedParentheses",
                 [] { return Repeat("(", kDeep) + "x" + Repeat(")", kDeep); }, true, 1},
        DeepCase{"UnclosedParentheses", [] { return Repeat("(", kDeep); }, true, 1},
        DeepCase{"NotChain", [] { return Repeat("!", kDeep) + "x"; }, true, kDeep + 1},
        DeepCase{"SignsInParentheses", [] { return Repeat("(-", kDeep) + "x"; }, true, kDeep + 1},
        DeepCase{"LongAndChain", [] { return Repeat("a&&", kDeep) + "a"; }, true, kDeep + 1},
        DeepCase{"LambdaChain", [] { return Repeat("a=>", kDeep) + "a"; }, true, kDeep + 1},
        DeepCase{"NestedArrays", [] { return Repeat("{", kDeep); }, true, kDeep},
        DeepCase{"NestedIndexers", [] { return Repeat("[", kDeep); }, false, 0},
        DeepCase{"Quotes", [] { return Repeat("\"", kDeep); }, true, 1}),
    [](const testing::TestParamInfo<DeepCase>& info) { return std::string(info.param.name); });

TEST(FilterCompilerResult, TreesOutliveTheFirstHandle) {
  std::optional<SyntaxForest> copy;
  {
    const auto forest = FilterCompiler::Parse("lflg[3] == 1 && gwrk[2] >= 5");
    ASSERT_TRUE(forest.has_value());
    copy = *forest;
  }
  // The forest that was parsed is gone by now, so the copy alone must keep the nodes alive.
  EXPECT_EQ(TarvexaTest::Shape(&copy->First()),
            "And(Equals(IndexerNode(lflg, 3), 1), GreaterThanEquals(IndexerNode(gwrk, 2), 5))");
}

// Inputs the fuzzer once crashed on, plus its seeds: each must compile or fail cleanly,
// print every tree, and tokenize strictly with tokens inside the text.
TEST(FuzzInputs, RunCleanly) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(ADVPLAY_SOURCE_DIR) / "fuzz";
  std::size_t files = 0;
  for (const char* folder : {"regressions/expr", "corpus/expr"}) {
    if (!fs::is_directory(root / folder)) continue;
    for (const auto& entry : fs::directory_iterator(root / folder)) {
      if (!entry.is_regular_file()) continue;
      ++files;
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)), {});
      SCOPED_TRACE(entry.path().string());
      if (const auto forest = FilterCompiler::Parse(text))
        for (const IASTNode* tree : *forest) ExpectTextCoversTree(*tree);
      // Token positions count UTF-16 units, so the byte size would be the wrong limit: U+1F600 is
      // four bytes but two units.
      const auto units = static_cast<int>(Engine::Utf8::Utf16Length(text));
      try {
        int end = 0;
        for (const auto& token : Tarvexa::Internal::Tokenizer(text).Parse(false)) {
          // Tokens may touch but not overlap or go backwards.
          EXPECT_GE(token.Position(), end);
          end = token.Position() + token.Length();
          EXPECT_TRUE(Engine::Utf8::IsValid(token.ValueText()));
        }
        EXPECT_LE(end, units);
      } catch (const Tarvexa::ParseException& e) {
        EXPECT_GE(e.Position(), 0);
        // An error may lie just past the last unit, as for "a=", which reports position 2.
        EXPECT_LE(e.Position(), units);
      }
    }
  }
  // Without this the test would pass with nothing read, since missing folders are skipped.
  EXPECT_GT(files, 0u) << "no inputs under " << root;
}

}  // namespace

// The reader holds a long script once: no buffer it asks for while loading is much larger than
// the script itself (a buffer doubled on the way would be kept for the script's whole life), and
// a second reader over the loaded lines (as a save's position is looked up) copies no text.
#include <gtest/gtest.h>

#include <string>

#include "script/script_parser.h"
#include "support/allocation_counter.h"

namespace ADV::Common {
namespace {

std::string LongScript(std::string script = "") {
  for (int line = 1; script.size() < (std::size_t{1} << 20); ++line) {
    script += "【澪】：" + std::to_string(line) + "行目の台詞。夕暮れの駅で話している。\r\n";
  }
  return script;
}

TEST(ScriptParserMemory, NoBufferWhileLoadingIsMuchLargerThanTheScript) {
  const std::string script = LongScript();
  ScriptParser parser;
  Engine::Testing::LargestAllocation() = 0;
  parser.Load(script, "long.txt", 0);
  EXPECT_LT(Engine::Testing::LargestAllocation(), script.size() + script.size() / 4);
  EXPECT_EQ(parser.Line(parser.LineCount() - 1).substr(0, 9), "【澪】");
}

TEST(ScriptParserMemory, ARewoundReaderSharesTheTextAndReadsFromTheTopWithoutTheHeader) {
  const std::string script = LongScript("!title 試験\n\nscene bg1\n");
  ScriptParser parser;
  parser.Load(script, "long.txt", 0);
  while (parser.Next() && parser.ProgramCounter() < 100) {
  }
  Engine::Testing::LargestAllocation() = 0;
  ScriptParser reader = parser.Rewound();
  EXPECT_LT(Engine::Testing::LargestAllocation(), script.size() / 3);
  EXPECT_TRUE(reader.Header().empty());
  EXPECT_EQ(reader.CurrentScriptPath(), "long.txt");
  const std::optional<ScriptCommand> first = reader.Next();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->action, "scene");
  EXPECT_EQ(first->lineNumber, 3);
  const std::optional<ScriptCommand> second = reader.Next();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->action, "message");
  EXPECT_EQ(second->lineNumber, 4);
}

}  // namespace
}  // namespace ADV::Common

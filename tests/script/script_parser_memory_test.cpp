// The reader holds a long script once: no buffer it asks for while loading is much larger than
// the script itself (a buffer doubled on the way would be kept for the script's whole life).
#include <gtest/gtest.h>

#include <string>

#include "script/script_parser.h"
#include "support/allocation_counter.h"

namespace ADV::Common {
namespace {

TEST(ScriptParserMemory, NoBufferWhileLoadingIsMuchLargerThanTheScript) {
  std::string script;
  for (int line = 1; script.size() < (std::size_t{1} << 20); ++line) {
    script += "【澪】：" + std::to_string(line) + "行目の台詞。夕暮れの駅で話している。\r\n";
  }
  ScriptParser parser;
  Engine::Testing::LargestAllocation() = 0;
  parser.Load(script, "long.txt", 0);
  EXPECT_LT(Engine::Testing::LargestAllocation(), script.size() + script.size() / 4);
  EXPECT_EQ(parser.Line(parser.LineCount() - 1).substr(0, 9), "【澪】");
}

}  // namespace
}  // namespace ADV::Common

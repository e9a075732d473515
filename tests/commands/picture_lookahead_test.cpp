// What a scene change reads ahead: the pictures named from its own line up to and including
// the next scene change, as the commands would load them (layers one by one, masks, no verbs
// or colours), each once, within the bound, and without moving the reader.
#include "commands/picture_lookahead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ADV::Commands::PictureLookahead;
using Names = std::vector<std::string>;

struct Case {
  const char* name;
  const char* script;
  int from;  // line index
  Names expected;
};

class PicturesAhead : public testing::TestWithParam<Case> {};

TEST_P(PicturesAhead, AreTheOnesTheCommandsWouldLoad) {
  ADV::Common::ScriptParser parser;
  parser.Load(GetParam().script, "s.txt", 0);
  EXPECT_EQ(PictureLookahead::From(parser, GetParam().from), GetParam().expected);
  EXPECT_EQ(parser.ProgramCounter(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, PicturesAhead,
    testing::Values(
        Case{"ToTheNextSceneInclusive",
             "scene bg1\nbustshot1 chara1 X:0\n【澪】：やあ。\n.bustshot2 chara2+face3 TIME:200\nscene bg2\nbustshot3 chara9\n",
             0, {"bg1", "chara1", "chara2", "face3", "bg2"}},
        Case{"FromALineInsideTheScene", "scene bg1\nbustshot1 chara1\nbg bg5 MASK:wipe\nscene bg2\n", 1,
             {"chara1", "bg5", "wipe", "bg2"}},
        Case{"VerbsAndColoursShowNoPicture",
             "scene bg1\nbustshot1 erase TIME:0\nbustshot1 quake LEVEL:3\nbustshot1 <300\nbg #FF0000\nbg quake\n"
             "scene erase\n",
             0, {"bg1"}},
        Case{"EachNameOnce", "scene bg1\nbustshot1 chara1\nbustshot1 chara1\nbustshot2 +face1\nscene bg1\n", 0,
             {"bg1", "chara1", "face1"}},
        Case{"NothingPastTheEnd", "scene bg1\n", 3, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PicturesAhead, StopAtTheBound) {
  std::string script = "scene bg0\n";
  for (int i = 0; i < 40; ++i) script += "bustshot1 chara" + std::to_string(i) + "\n";
  ADV::Common::ScriptParser parser;
  parser.Load(script, "s.txt", 0);
  const Names names = PictureLookahead::From(parser, 0);
  ASSERT_EQ(names.size(), PictureLookahead::kPictures);
  EXPECT_EQ(names.back(), "chara" + std::to_string(PictureLookahead::kPictures - 2));
}

}  // namespace

/*
 * Checks how script text becomes records, by loading small scripts into a ScriptParser and
 * comparing what Next hands back until it returns nothing. The tables of single lines all run
 * through one parameterized test that compares the whole record. The other tests use longer
 * scripts or keep their own parser, because they look at state that spans lines: the program
 * counter, the header lines and the load end point. A script has to be loaded before Next yields
 * anything, and Jump then moves the counter within it.
 */
#include "script/script_parser.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "script_test_support.h"

namespace ADV::Common {
namespace {

using namespace std::string_literals;
using Testing::Operands;
using Testing::ReadAll;

// The operands are written in the form that Operands builds, and their order counts. "NAME" stands
// for a key without a value and "NAME=" for a key with an empty one, which are different outcomes.
struct LineCase {
  const char* line;
  const char* action;
  int number;
  bool async;
  const char* subAction;
  std::vector<std::string> operands;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LineCase. It makes a failing case print its script line instead of the bytes of the struct.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.line; }

class ReadOneLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(ReadOneLine, GivesTheRecord) {
  const LineCase& c = GetParam();
  const auto records = ReadAll(c.line);
  // This has to be an ASSERT, because records[0] is read next and would not exist for an empty
  // result.
  ASSERT_EQ(records.size(), 1u) << c.line;
  const ScriptCommand& r = records[0];
  EXPECT_EQ(r.action, c.action) << c.line;
  EXPECT_EQ(r.number, c.number) << c.line;
  EXPECT_EQ(r.async, c.async) << c.line;
  EXPECT_EQ(r.subAction, c.subAction) << c.line;
  EXPECT_EQ(Operands(r), c.operands) << c.line;
  // Line numbers count from 1, although the script is loaded at counter 0.
  EXPECT_EQ(r.lineNumber, 1);
  EXPECT_EQ(r.code(), "[1] " + std::string(r.line));
}

// A leading dot sets async and a trailing digit or a bracket gives the number; both are cut from
// the action, so ".bustshot2" reads as bustshot, 2, async. subAction keeps the second word as
// written ("FILE:room"), while the operand is split into key and value. Message lines have no
// subAction, and without a speaker NAME is there but has no value.
INSTANTIATE_TEST_SUITE_P(
    FormatExamples, ReadOneLine,
    ::testing::Values(
        LineCase{"bg FILE:room TIME:500", "bg", 0, false, "FILE:room", {"FILE=room", "TIME=500"}},
        LineCase{"bg room 500", "bg", 0, false, "room", {"FILE=room", "TIME=500"}},
        LineCase{".bustshot2 face01 X:100", "bustshot", 2, true, "face01", {"FILE=face01", "X=100"}},
        LineCase{"se[12] click", "se", 12, false, "click", {"FILE=click"}},
        LineCase{"【Aki】：Hello, world", "message", 0, false, "", {"NAME=Aki", "MESSAGE=Hello, world"}},
        LineCase{"Hello, world", "message", 0, false, "", {"NAME", "MESSAGE=Hello, world"}},
        LineCase{"：bg is a word", "message", 0, false, "", {"NAME", "MESSAGE=bg is a word"}}));

// Text after a second colon is dropped, so "FILE:a:b" gives a. An empty piece between commas still
// uses up a name: in "bgm a,,80" TIME is empty and 80 lands on VOL. A command without parameter
// names, such as pause, uses the token's index as its key. For jump a foreign key such as "to"
// still ends up as LABEL. For the @ commands the record's number comes from the NUMBER operand.
// "EQUAL==" is the key EQUAL with the value "=".
INSTANTIATE_TEST_SUITE_P(
    Parameters, ReadOneLine,
    ::testing::Values(
        LineCase{"bg FILE:a:b", "bg", 0, false, "FILE:a:b", {"FILE=a"}},
        LineCase{"bg FILE:\"room\"", "bg", 0, false, "FILE:\"room\"", {"FILE=room"}},
        LineCase{"bg FILE:", "bg", 0, false, "FILE:", {"FILE="}},
        // A positional token after two named ones takes the third name.
        LineCase{"bg FILE:a TIME:5 m01", "bg", 0, false, "FILE:a", {"FILE=a", "TIME=5", "MASK=m01"}},
        LineCase{"bg FILE:a FILE:b", "bg", 0, false, "FILE:a", {"FILE=b"}},
        LineCase{"pause x y", "pause", 0, false, "x", {"0=x", "1=y"}},
        LineCase{"jump LABEL:x", "jump", 0, false, "LABEL:x", {"LABEL=x"}},
        LineCase{"jump to:x", "jump", 0, false, "to:x", {"LABEL=x"}},
        LineCase{"jump x", "jump", 0, false, "x", {"LABEL=x"}},
        LineCase{"bgm a,,80", "bgm", 0, false, "a", {"FILE=a", "TIME=", "VOL=80"}},
        LineCase{"@DrawSprite NUMBER:7 FILE:x", "@DrawSprite", 7, false, "NUMBER:7", {"NUMBER=7", "FILE=x"}},
        LineCase{"@FadeSprite 4 300", "@FadeSprite", 4, false, "4", {"NUMBER=4", "TIME=300"}},
        // A positional token after a named one may land on the same key: the later one wins.
        LineCase{"bg TIME:5 room 9", "bg", 0, false, "TIME:5", {"TIME=room", "MASK=9"}},
        LineCase{"lflg[12] = 1", "lflg", 12, false, "=", {"EQUAL==", "VALUE=1"}},
        LineCase{"gflg3 = true", "gflg", 3, false, "=", {"EQUAL==", "VALUE=true"}}));

// Without brackets one digit is taken as the number: "gflg12" splits into "gflg1" and 2, "gflg1"
// is no keyword, and the line becomes a message that still carries the 2. A leading colon of
// either width marks a message and is removed from its text. Empty speaker brackets give NAME an
// empty value, unlike a line with no speaker at all.
INSTANTIATE_TEST_SUITE_P(
    LineKinds, ReadOneLine,
    ::testing::Values(
        LineCase{"BG room", "message", 0, false, "", {"NAME", "MESSAGE=BG room"}},  // case-sensitive
        LineCase{"message hello", "message", 0, false, "", {"NAME", "MESSAGE=message hello"}},
        LineCase{":bg x", "message", 0, false, "", {"NAME", "MESSAGE=bg x"}},
        LineCase{"gflg12 = 1", "message", 2, false, "", {"NAME", "MESSAGE=gflg12 = 1"}},
        LineCase{"【Aki】 no colon", "message", 0, false, "", {"NAME", "MESSAGE=【Aki】 no colon"}},
        LineCase{"】：x【y", "message", 0, false, "", {"NAME", "MESSAGE=】：x【y"}},
        LineCase{"【】：silent", "message", 0, false, "", {"NAME=", "MESSAGE=silent"}},
        LineCase{"say\xC2\xA5nthis", "message", 0, false, "", {"NAME", "MESSAGE=say\xC2\xA5nthis"}},
        // First words that are empty once the dot and digit are gone read as messages.
        LineCase{"5", "message", 5, false, "", {"NAME", "MESSAGE=5"}},
        LineCase{".", "message", 0, true, "", {"NAME", "MESSAGE=."}},
        LineCase{"[3] x", "message", 3, false, "", {"NAME", "MESSAGE=[3] x"}}));

// Operands come from the first comparison; what follows && adds none. A plain number on the right
// leaves CONDITION2 empty and goes to ELEMENTNUM2. An index may be written as [3] or :3. A line
// without an operator keeps its left side, and one that cannot be read still gives an if record,
// with no operands.
INSTANTIATE_TEST_SUITE_P(
    Conditions, ReadOneLine,
    ::testing::Values(
        LineCase{"if lflg[3] == 1 && gwrk[2] >= 5", "if", 0, false, "",
                 {"CONDITION1=lflg", "ELEMENTNUM1=3", "OPERATOR===", "CONDITION2=", "ELEMENTNUM2=1"}},
        LineCase{"if gflg:2>=lwrk:4", "if", 0, false, "",
                 {"CONDITION1=gflg", "ELEMENTNUM1=2", "OPERATOR=>=", "CONDITION2=lwrk", "ELEMENTNUM2=4"}},
        LineCase{"if lflg[9]", "if", 0, false, "", {"CONDITION1=lflg", "ELEMENTNUM1=9"}},
        LineCase{"if something", "if", 0, false, "", {}}));

// A malformed slot suffix keeps the default number; the keyword still reads.
INSTANTIATE_TEST_SUITE_P(
    BadSuffixes, ReadOneLine,
    ::testing::Values(LineCase{"se[x] click", "se", 0, false, "click", {"FILE=click"}},
                      LineCase{"se[] click", "se", 0, false, "click", {"FILE=click"}},
                      LineCase{"se[99999999999] click", "se", 0, false, "click", {"FILE=click"}},
                      LineCase{"se[-4] click", "se", -4, false, "click", {"FILE=click"}}));

// Empty lines, labels, # lines, a lone colon and a line starting with a comma yield no record but
// still advance the counter, so the command on the seventh line reports 7.
TEST(ScriptParserNext, SkipsLinesWithoutRecords) {
  const auto records = ReadAll("\nstart:\n#note\n:\nlabel: trailing\n,x\nbg a\n");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].action, "bg");
  EXPECT_EQ(records[0].lineNumber, 7);
}

TEST(ScriptParserLoad, CommentsKeepLineNumbers) {
  const auto records = ReadAll(
      "bg a\n/* one\ntwo\nthree\n*/bg b\nx /*c*/ y\nsay // not this\n\xE3\x80\x80\xE3\x80\x80indented");
  std::vector<std::pair<int, std::string>> got;
  for (const auto& r : records) got.emplace_back(r.lineNumber, r.line);
  const std::vector<std::pair<int, std::string>> want = {
      {1, "bg a"}, {5, "bg b"}, {6, "x"}, {7, "y"}, {8, "say"}, {9, "indented"}};
  EXPECT_EQ(got, want);
}

// Without a closing mark the opening one is plain text, so the rest of the script is not swallowed
// and "bg b" still reads as a command.
TEST(ScriptParserLoad, CommentOpenedButNotClosedStaysText) {
  const auto records = ReadAll("bg a\n/* never closed\nbg b");
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[1].action, "message");
  EXPECT_EQ(records[1].Get("MESSAGE"), "/* never closed");
  EXPECT_EQ(records[2].action, "bg");
}

// A CR LF pair has to count as one break and a lone CR as one too; counting the pair twice would
// give "bg b" the number 3.
TEST(ScriptParserLoad, LineEndingsOfEveryKind) {
  const auto records = ReadAll("bg a\r\nbg b\rbg c\nbg d");
  ASSERT_EQ(records.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(records[i].lineNumber, i + 1);
}

// The byte order mark has to go before the first word is matched, or "bg" would not be recognised.
// Each of the two malformed bytes turns into one U+FFFD, and a NUL is ordinary text.
TEST(ScriptParserLoad, ByteOrderMarkAndBadBytesAreHarmless) {
  // The literal is split after the mark because a hex escape would otherwise take in the "b" of
  // "bg". The s suffix keeps the text after the NUL, which a plain C string would lose.
  const std::string script = "\xEF\xBB\xBF" "bg a\nbad \xFF\xC3 bytes\nnul\0inside"s;
  const auto records = ReadAll(script);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].action, "bg");
  EXPECT_EQ(records[1].Get("MESSAGE"), "bad \xEF\xBF\xBD\xEF\xBF\xBD bytes");
  EXPECT_EQ(records[2].Get("MESSAGE"), "nul\0inside"s);
}

TEST(ScriptParserHeader, DeliveredFirstOnEveryLoad) {
  // By index, the header lines are 1 and 3, "bg room" is 4 and "!import c" is 5. Loading at 5
  // therefore skips the command but still delivers both imports first.
  const std::string script = "\n!import a AS:x\n\n!import b\nbg room\n!import c\n";
  ScriptParser parser;
  parser.Load(script, "s.txt", 5);
  const auto fromMiddle = Testing::ReadAll(parser);
  ASSERT_EQ(fromMiddle.size(), 3u);
  EXPECT_EQ(fromMiddle[0].action, "!import");
  EXPECT_EQ(fromMiddle[0].subAction, "a");
  EXPECT_EQ(fromMiddle[0].lineNumber, 5);  // the counter does not move for header lines
  // The imported name is found in subAction and not among the operands, unlike the first word of
  // an ordinary command.
  EXPECT_EQ(Operands(fromMiddle[0]), (std::vector<std::string>{"AS=x"}));
  EXPECT_EQ(fromMiddle[1].subAction, "b");
  // A '!' line after the first ordinary line is an ordinary line.
  EXPECT_EQ(fromMiddle[2].line, "!import c");
  EXPECT_EQ(fromMiddle[2].action, "!import");
  EXPECT_EQ(fromMiddle[2].lineNumber, 6);

  // The same parser is loaded again, so the header has to be collected and delivered anew, this
  // time followed by everything from the top.
  parser.Load(script, "s.txt", 0);
  EXPECT_EQ(parser.Line(1), "");  // header lines keep their place in the numbering
  const auto fromTop = Testing::ReadAll(parser);
  ASSERT_EQ(fromTop.size(), 4u);
  EXPECT_EQ(fromTop[2].action, "bg");
  EXPECT_EQ(fromTop[2].lineNumber, 5);
}

// A message is dropped when the counter after reading it is below the load end. With 4 as the end,
// "one" (counter 1) and "two" (counter 3) go, while the command "bg a" comes through.
TEST(ScriptParserNext, MessagesBeforeTheLoadPointAreDropped) {
  ScriptParser parser;
  int loadEnd = 4;
  // The parser asks this callback for the value, so the later change to loadEnd takes effect
  // without setting the source again.
  parser.SetLoadEndSource([&] { return loadEnd; });
  parser.Load("one\nbg a\ntwo\nthree\nfour", "s.txt", 0);
  std::vector<std::string> seen;
  while (auto r = parser.Next()) seen.emplace_back(r->line);
  // "three" is read when the counter becomes 4, which is no longer below the load point.
  EXPECT_EQ(seen, (std::vector<std::string>{"bg a", "three", "four"}));

  loadEnd = -1;
  parser.Jump(0);
  EXPECT_EQ(parser.Next()->line, "one");
}

TEST(ScriptParserNext, EndOfScriptAndEmptyReader) {
  ScriptParser empty;
  EXPECT_FALSE(empty.Next());
  ScriptParser parser;
  parser.Load("bg a", "s.txt", 0);
  EXPECT_TRUE(parser.Next());
  EXPECT_FALSE(parser.Next());
  // A negative target is clamped to 0, while one past the end is accepted and simply reads as the
  // end of the script.
  parser.Jump(-5);
  EXPECT_EQ(parser.ProgramCounter(), 0);
  parser.Jump(100);
  EXPECT_FALSE(parser.Next());
}

// The forty positional tokens take the keys 0 to 39. The two named tokens hit existing keys and
// replace their values, so the operand count stays at 40.
TEST(ScriptParserNext, NamedKeyReplacesAPositionalOneInALongLine) {
  std::string line = "pause";
  for (int i = 0; i < 40; ++i) line += " p" + std::to_string(i);
  line += " 12:named 3:again";
  const auto records = ReadAll(line);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].operand.size(), 40u);
  EXPECT_EQ(records[0].Get("12"), "named");
  EXPECT_EQ(records[0].Get("3"), "again");
  EXPECT_EQ(records[0].Get("39"), "p39");
}

TEST(ScriptParserNext, HugeLinesReadInFull) {
  const std::string message(10 * 1024 * 1024, 'a');
  auto records = ReadAll(message);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].Get("MESSAGE")->size(), message.size());

  std::string command = "bg";
  while (command.size() < 10 * 1024 * 1024) command += " x";
  records = ReadAll(command);
  ASSERT_EQ(records.size(), 1u);
  // Two characters are "bg" and every token adds two more, which makes 5242879 tokens. An operand
  // store that scanned all earlier keys for each new one would be far too slow here.
  const std::size_t tokens = (command.size() - 2) / 2;
  EXPECT_EQ(records[0].operand.size(), tokens);
  // Once the names of bg are used up, the key is the token's zero-based index.
  EXPECT_EQ(records[0].Get(std::to_string(tokens - 1)), "x");
}

}  // namespace
}  // namespace ADV::Common

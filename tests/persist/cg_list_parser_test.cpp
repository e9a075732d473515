// The CG list: comments, normalisation, the two statement forms, seen images and sprites
// loaded by name, and lists that do not parse.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/log.h"
#include "persist/cg_list_parser.h"
#include "resource_test_support.h"

namespace PersistTest {
namespace {

// These tests feed CG list text to a parser and check its result in three places: the return
// value, the entries left in Items, and the lines the log captured. The fixture writes small files
// whose bytes spell "sprite " and the file's name, and this helper turns a loaded sprite back into
// that text, so a comparison shows which file was loaded. Parsers come from the fixture with a
// predicate that decides which image names count as seen. A test that writes further game files
// calls Restart before loading them.
std::string Content(const CGListParser::Sprite& sprite) {
  return sprite ? std::string(sprite->bytes.begin(), sprite->bytes.end()) : "<none>";
}

class CGList : public ResourceTest {
 protected:
  // The images exist before the first Restart, so the listing made there includes them.
  CGList() {
    for (const char* name : {"a", "b", "c", "d", "ta", "tb", "tc", "td"}) {
      WriteGame("cg/" + std::string(name) + ".png", std::string("sprite ") + name);
    }
    Restart();
  }
  // Drops the manager's state and starts again, which makes files written since the last start
  // loadable. The capture lives until the end of this function, so it does not take lines from a
  // test's own capture.
  void Restart() {
    ResourceManager::Reset();
    Engine::Log::Capture noFileList;  // the game folder's listing is the table here
    Start();
  }
  // The predicate owns the set by move, so it stays valid after this function returns and for as
  // long as the parser keeps it. The default argument makes every image unseen.
  CGListParser Parser(std::set<std::string> seen = {}) {
    return CGListParser([seen = std::move(seen)](std::string_view name) {
      return seen.count(std::string(name)) != 0;
    });
  }
};

// Mixes the accepted layouts in one list: CRLF line ends, a comment over two lines, tabs, runs of
// spaces and ideographic spaces (U+3000 in UTF-8) around "=". Each closing call ends an entry, so
// image numbering starts at 0 again for "d". The last line has no line end and must still be read.
constexpr const char* kTwoEntries =
    "/* page one\r\n   of the gallery */\r\n"
    "// a comment line\r\n"
    "apszCG[0] = \"a\";\r\n"
    "apszThumbnail[0] = \"ta\";\r\n"
    "\tapszCG[1]\t=\t\"b\"; // tabs\r\n"
    "apszThumbnail[1]\xE3\x80\x80=\xE3\x80\x80\"tb\";\r\n"
    "apszCG[2]    =    \"c\";\r\n"
    "apszThumbnail[2] = \"tc\";\r\n"
    "SetInformationOfThumbnailOfCG( ignored , 0 );\r\n"
    "\r\n"
    "apszCG[0] = \"d\";\r\n"
    "apszThumbnail[0] = \"td\";\r\n"
    "SetInformationOfThumbnailOfCG(x,1);";

// Only "b" is seen. It is image 1 of the first entry, so the flags are false, true, false, the
// count is 1, and the main image is the thumbnail with the same index, "tb". The list of seen
// images holds the full picture "b" instead.
TEST_F(CGList, ReadsEntriesAndWorksOutTheSeenImages) {
  CGListParser parser = Parser({"b"});
  Engine::Log::Capture log;
  EXPECT_TRUE(parser.ParseCGListFromString(kTwoEntries));
  EXPECT_TRUE(log.Lines().empty());
  ASSERT_EQ(parser.Items.size(), 2u);
  CGListParser::CG& first = parser.Items[0];
  EXPECT_EQ(first.ImageNames, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(first.ThumbnailNames, (std::vector<std::string>{"ta", "tb", "tc"}));
  EXPECT_EQ(first.AlreadySawImage, (std::map<int, bool>{{0, false}, {1, true}, {2, false}}));
  EXPECT_TRUE(first.AlreadySawCG);
  EXPECT_EQ(first.AlreadySawCount, 1);
  EXPECT_EQ(Content(first.MainImage), "sprite tb");
  const auto& seen = first.GetAlreadySawImages();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(Content(seen[0]), "sprite b");
  EXPECT_EQ(&first.GetAlreadySawImages(), &seen);  // computed once

  // With nothing seen in an entry, its main image stays null rather than falling back to the first
  // thumbnail.
  CGListParser::CG& second = parser.Items[1];
  EXPECT_EQ(second.ImageNames, std::vector<std::string>{"d"});
  EXPECT_FALSE(second.AlreadySawCG);
  EXPECT_EQ(second.MainImage, nullptr);
  EXPECT_TRUE(second.GetAlreadySawImages().empty());
}

// Equality of the two results for index 2 means the same loaded object, not merely equal bytes.
// The entry has images 0 to 2, so 3 is the first index past the end; it and -1 give null.
TEST_F(CGList, SpritesAreLoadedOnceAndOnlyForValidIndexes) {
  CGListParser parser = Parser();
  ASSERT_TRUE(parser.ParseCGListFromString(kTwoEntries));
  CGListParser::CG& entry = parser.Items[0];
  const CGListParser::Sprite image = entry.GetImage(2);
  EXPECT_EQ(Content(image), "sprite c");
  EXPECT_EQ(entry.GetImage(2), image);
  EXPECT_EQ(Content(entry.GetThumbnails(0)), "sprite ta");
  EXPECT_EQ(entry.GetImage(3), nullptr);
  EXPECT_EQ(entry.GetImage(-1), nullptr);
  EXPECT_EQ(entry.GetThumbnails(7), nullptr);
}

TEST_F(CGList, NormalisesLinesBeforeMatching) {
  struct Case {
    const char* line;
    const char* name;  // nullptr: the line does not parse
  };
  // In the "¥n" case the hex escape ends before "n" because that is no hex digit; a letter from a
  // to f there would become part of the escape. In the last case the cut at "//" leaves a value
  // without its closing quote, so the line fails.
  const Case cases[] = {
      {"apszCG[0] = \"a\";", "a"},
      {"apszCG[0]  =  \"a\";", "a"},              // runs of spaces shrink to one
      {"apszCG[0] =\t\"a\";", "a"},               // a tab is a space
      {"apszCG[0] = \"x\xC2\xA5ny\";", "x\ny"},     // "¥n" is a line feed
      {"apszCG[0] = \"a ,b\";", "a,b"},           // commas lose the spaces around them
      {"apszCG[0] =\"a\";", nullptr},             // one white-space character is required
      {"apszCG[0] = \"http://host\";", nullptr},  // "//" ends the line, inside a value too
  };
  for (const Case& c : cases) {
    CGListParser parser = Parser();
    Engine::Log::Capture log;
    const std::string list = std::string(c.line) + "\nSetInformationOfThumbnailOfCG(a,0);";
    const bool parsed = parser.ParseCGListFromString(list);
    EXPECT_EQ(parsed, c.name != nullptr) << c.line;
    if (c.name != nullptr) {
      ASSERT_EQ(parser.Items.size(), 1u) << c.line;
      EXPECT_EQ(parser.Items[0].ImageNames, std::vector<std::string>{c.name}) << c.line;
    } else {
      EXPECT_TRUE(parser.Items.empty()) << c.line;
      EXPECT_TRUE(log.Contains("CG list:1: error:")) << c.line;
    }
  }
}

// Replacement works at two levels. Inside the entry "b" replaces "a" at index 0; then a second
// call with entry number 0 replaces the whole entry, leaving one item with "c". An entry without
// thumbnails is accepted.
TEST_F(CGList, IgnoresOtherNamesAndKeepsTheLastOfAnEntryNumber) {
  CGListParser parser = Parser();
  EXPECT_TRUE(parser.ParseCGListFromString(
      "foo[0] = \"x\";\nPrint(a,b);\napszCG[0] = \"a\";\napszCG[0] = \"b\";\n"
      "SetInformationOfThumbnailOfCG(a,0);\napszCG[0] = \"c\";\nSetInformationOfThumbnailOfCG(a,0);"));
  ASSERT_EQ(parser.Items.size(), 1u);
  EXPECT_EQ(parser.Items[0].ImageNames, std::vector<std::string>{"c"});
  EXPECT_TRUE(parser.Items[0].ThumbnailNames.empty());
}

TEST_F(CGList, AFaultKeepsTheEntriesBeforeItAndNamesItsLine) {
  const std::string entry0 = "apszCG[0] = \"a\";\nSetInformationOfThumbnailOfCG(a,0);\n";
  struct Case {
    std::string list;
    std::size_t items;
    const char* message;
  };
  const Case cases[] = {
      {entry0 + "garbage here\n" + entry0, 1, "CG list:3: error:"},
      {entry0 + "SetInformationOfThumbnailOfCG(1);", 1, "needs two arguments"},
      {entry0 + "SetInformationOfThumbnailOfCG(a,b);", 1, "not a whole number"},
      {entry0 + "apszCG[0] = \"a\";\napszCG[2] = \"c\";\nSetInformationOfThumbnailOfCG(a,1);", 1,
       "apszCG[1] is missing"},
      {entry0 + "apszThumbnail[1] = \"t\";\nSetInformationOfThumbnailOfCG(a,1);", 1,
       "apszThumbnail[0] is missing"},
      {entry0 + "apszCG[99999999999] = \"x\";", 1, "too large"},
      {entry0 + "apszCG( 0 );", 1, "apszCG needs an index and a value"},
      {entry0 + "apszThumbnail(x);", 1, "apszThumbnail needs an index and a value"},
      {entry0 + "apszCG[0] = \"c\";\nSetInformationOfThumbnailOfCG(a,2);", 1, "CG list:4: error: entry 1 is missing"},
      {entry0 + "apszCG[0] = \"c\";\nSetInformationOfThumbnailOfCG(a,-1);", 0, "entry 0 is missing"},
      {"/* one\ntwo\nthree */\n\nbad line", 0, "CG list:5: error:"},
      {"/* never closed\n" + entry0, 0, "CG list:1: error:"},
      {entry0 + "/* a\nb */ junk /* c */\napszCG[0] = \"a\";\nbroken", 1, "CG list:4: error:"},  // where "junk" is
      {entry0 + "/* a\nb */\napszCG[0] = \"a\";\nbroken", 1, "CG list:6: error:"},
  };
  for (const Case& c : cases) {
    CGListParser parser = Parser();
    Engine::Log::Capture log;
    EXPECT_FALSE(parser.ParseCGListFromString(c.list)) << c.list;
    // The count is 1 when the first entry was complete before the fault, but entry number -1
    // leaves none.
    EXPECT_EQ(parser.Items.size(), c.items) << c.list;
    EXPECT_TRUE(log.Contains(c.message)) << c.list;
  }
}

TEST_F(CGList, ParsesATextResourceWhenThereIsOne) {
  WriteGame("lists/page1.txt", kTwoEntries);
  Restart();
  CGListParser parser = Parser();
  EXPECT_TRUE(parser.ParseCGListFromText(ResourceManager::LoadResource<ADV::Manager::TextAsset>("page1").Asset()));
  EXPECT_EQ(parser.Items.size(), 2u);
  // An absent text fails without clearing the parser, so the two entries of the previous parse
  // remain.
  EXPECT_FALSE(parser.ParseCGListFromText(std::nullopt));
  EXPECT_EQ(parser.Items.size(), 2u);
}

// A fault in a list read from the game is one line located at the list's file and line.
TEST_F(CGList, AFaultInAListOfTheGameNamesItsFile) {
  WriteGame("lists/page2.txt", "apszCG[0] = \"a\";\nnot a line\n");
  Restart();
  CGListParser parser = Parser();
  Engine::Log::Capture log;
  EXPECT_FALSE(parser.ParseCGListFromText(ResourceManager::LoadResource<ADV::Manager::TextAsset>("page2").Asset()));
  // Exactly one line is expected, so a second report of the same fault would fail here.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Lines()[0].starts_with("lists/page2.txt:2: error: neither an assignment nor a call")) << log.Lines()[0];
}

}  // namespace
}  // namespace PersistTest

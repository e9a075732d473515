// `advplay keywords`: the game screen's handler table as a sorted list, and every keyword in it
// is one the script reader knows (a handler under a word the reader reads as a message line
// could never be reached).
#include "app/keyword_tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "script/command_parameters.h"

namespace {

TEST(KeywordTool, SortedUniqueAndAllReadAsKeywords) {
  const std::vector<std::string> keywords = App::KeywordTool::Keywords();
  ASSERT_FALSE(keywords.empty());
  EXPECT_TRUE(std::is_sorted(keywords.begin(), keywords.end()));
  EXPECT_EQ(std::adjacent_find(keywords.begin(), keywords.end()), keywords.end());
  for (const std::string& keyword : keywords) {
    EXPECT_TRUE(keyword == "message" || ADV::Common::CommandParameters::Instance().Contains(keyword)) << keyword;
  }
  for (const char* expected : {"return", "message", "select", "!import"}) {
    EXPECT_TRUE(std::binary_search(keywords.begin(), keywords.end(), expected)) << expected;
  }
}

TEST(KeywordTool, PrintsOneALine) {
  std::ostringstream out;
  EXPECT_EQ(App::KeywordTool::Run(out), 0);
  std::string expected;
  for (const std::string& keyword : App::KeywordTool::Keywords()) expected += keyword + "\n";
  EXPECT_EQ(out.str(), expected);
}

}  // namespace

// `advplay keywords`: the game screen's handler table as a sorted list, and every keyword in it
// is one the script reader knows (a handler under a word the reader reads as a message line
// could never be reached).
#include "app/keyword_tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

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
  const std::string text = out.str();
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n') << "the last line ends too";
  EXPECT_TRUE(text.starts_with("!import\n")) << "'!' sorts first";
  for (const char* line : {"\ncall\n", "\njump\n", "\nreturn\n", "\nselect\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    EXPECT_EQ(line.find_first_of(" \t\r"), std::string::npos) << "one bare keyword a line: " << line;
    lines.push_back(line);
  }
  EXPECT_EQ(lines, App::KeywordTool::Keywords());
}

}  // namespace

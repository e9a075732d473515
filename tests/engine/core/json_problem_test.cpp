// Where a text that is not JSON goes wrong, as an editor counts: lines from 1 after each line
// feed, columns in characters (a two-byte letter is one), at the byte the reader stopped at.
#include <gtest/gtest.h>

#include "engine/core/json_problem.h"
#include "engine/core/log.h"

namespace {

TEST(JsonProblem, NamesTheLineAndColumnWhereTheReaderStopped) {
  struct Case {
    const char* text;
    int line;
    int column;
    const char* says;
  };
  const Case cases[] = {
      {"{x", 1, 2, "while parsing object key"},
      {"{\n  \"a\" \"b\"\n}", 2, 9, "expected ':'"},
      {"{\r\n  \"a\": 1,\r\n}", 3, 1, "expected string literal"},  // a CR is no column
      {"{\"\xC3\xA9\xC3\xA9\": x}", 1, 8, "invalid literal"},      // "éé" counts two
      {"{ \"children\": [", 1, 16, "unexpected end of input"},      // one past the end
      {"", 1, 1, "unexpected end of input"},
  };
  for (const Case& c : cases) {
    const Engine::JsonProblem problem = Engine::FindJsonProblem(c.text);
    EXPECT_EQ(problem.line, c.line) << c.text;
    EXPECT_EQ(problem.column, c.column) << c.text;
    EXPECT_NE(problem.message.find(c.says), std::string::npos) << problem.message;
    EXPECT_EQ(problem.message.find("json.exception"), std::string::npos) << "the reader's own code is left out";
  }
  EXPECT_EQ(Engine::FindJsonProblem("{\"a\": [1, 2]}").line, 0) << "a text that reads has no problem";
}

TEST(LogLocation, IsWrittenAsCompilersWriteIt) {
  using Engine::Log::Location;
  EXPECT_EQ(Location({"game.json", 3, 7}).Text(), "game.json:3:7");
  EXPECT_EQ(Location({"scripts/main.txt", 40}).Text(), "scripts/main.txt:40");
  EXPECT_EQ(Location({"layouts/ADV.json"}).Text(), "layouts/ADV.json");
  const Location where{"scripts/main.txt", 40};
  EXPECT_EQ((Engine::Log::Entry{Engine::Log::Level::Error, &where, "a fault"}.Text()), "scripts/main.txt:40: error: a fault");
  EXPECT_EQ((Engine::Log::Entry{Engine::Log::Level::Warning, nullptr, "no device"}.Text()), "warning: no device");
}

TEST(LogLocation, HereIsTheCurrentLineUntilItIsCleared) {
  Engine::Log::Capture log;
  Engine::Log::Here(Engine::Log::Level::Warning, "before");
  Engine::Log::SetCurrent(Engine::Log::Location{"scripts/a.txt"});
  Engine::Log::SetCurrentLine(5);
  Engine::Log::Here(Engine::Log::Level::Error, "during");
  Engine::Log::SetCurrent(std::nullopt);
  Engine::Log::SetCurrentLine(9);  // no file: nothing to move
  Engine::Log::Here(Engine::Log::Level::Error, "after");
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"warning: before", "scripts/a.txt:5: error: during", "error: after"}));
}

}  // namespace

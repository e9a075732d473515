/*
 * Writes small scripts to disk, runs the parse tool on them and checks its exact output, status
 * and error text. Two tests go through a shared helper that writes, parses and removes a temporary
 * script named after the process. The last calls the tool directly, because the helper drops the
 * error stream.
 */
#include "app/parse_tool.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace App {
namespace {

std::string RunOn(const std::string& script, int* status = nullptr) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("advplay_parse_tool_test_" + std::to_string(::getpid()) + ".txt");
  // The unnamed stream closes at the semicolon, so the whole script is on the disk before the tool
  // opens it.
  std::ofstream(path, std::ios::binary) << script;
  std::ostringstream out;
  std::ostringstream err;
  const int rc = ParseTool::Run(path.string(), out, err);
  if (status) *status = rc;
  std::filesystem::remove(path);
  return out.str();
}

TEST(ParseTool, OneJsonObjectPerRecord) {
  int status = -1;
  const std::string out = RunOn("start:\n# note\n.se[3] FILE:\"click\"\nplain text\n", &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out,
            "{\"lineNumber\":3,\"action\":\"se\",\"subAction\":\"FILE:\\\"click\\\"\",\"number\":3,"
            "\"async\":true,\"operand\":{\"FILE\":\"click\"},\"code\":\"[3] .se[3] FILE:\\\"click\\\"\"}\n"
            "{\"lineNumber\":4,\"action\":\"message\",\"subAction\":\"\",\"number\":0,\"async\":false,"
            "\"operand\":{\"NAME\":null,\"MESSAGE\":\"plain text\"},\"code\":\"[4] plain text\"}\n");
}

TEST(ParseTool, ControlCharactersStayValidJson) {
  // The length is given because the literal would otherwise end at its NUL.
  const std::string out = RunOn(std::string("nul\0tab\x01", 8));
  const auto record = nlohmann::json::parse(out);
  EXPECT_EQ(record["operand"]["MESSAGE"], std::string("nul\0tab\x01", 8));
}

TEST(ParseTool, MissingFileIsReportedOnOneLine) {
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_NE(ParseTool::Run("/nonexistent/script.txt", out, err), 0);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "advplay: cannot read script file: /nonexistent/script.txt: No such file or directory\n");
}

}  // namespace
}  // namespace App

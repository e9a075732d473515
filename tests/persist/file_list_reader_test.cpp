// File tables from a file list, from a folder listing and from the external folder's listing.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "persist/file_list_reader.h"

namespace ADV::Manager {
namespace {

// Only an array that starts with two strings becomes an entry: six members go in and two come out.
// The third string of "s1" is dropped without costing the entry.
TEST(FileListReader, ReadsMembersAndLeavesOutMalformedOnes) {
  Engine::Log::Capture log;
  const auto parsed = FileListReader::Parse(R"({
    "s1": ["Resources", "scripts/s1", "ignored"],
    "bg": ["Assets", "bg/common.zip/bg"],
    "bad": "text", "short": ["Resources"], "numbers": [1, 2], "mixed": ["Assets", 3]
  })", "list.json");
  ASSERT_TRUE(parsed.table);
  const FileTable expected{{"s1", {"Resources", "scripts/s1"}}, {"bg", {"Assets", "bg/common.zip/bg"}}};
  EXPECT_EQ(*parsed.table, expected);
  for (const char* name : {"\"bad\"", "\"short\"", "\"numbers\"", "\"mixed\""}) {
    EXPECT_TRUE(log.Contains(name)) << name;
  }
  EXPECT_TRUE(log.Contains("list.json"));
}

TEST(FileListReader, RefusesTextThatIsNotAnObject) {
  // A complete object with text after it is refused like a truncated one, and `where` still
  // carries the file name although there is no table.
  for (const char* text : {"", "{", "[]", "\"x\"", "{} trailing"}) {
    const auto parsed = FileListReader::Parse(text, "list.json");
    EXPECT_FALSE(parsed.table) << text;
    EXPECT_EQ(parsed.where.file, "list.json") << text;
  }
}

TEST(FileListReader, ExternalListingKeepsTheLastOfANameAndSkipsEditorData) {
  // "data.asset" is skipped, and so is the image below the folder "foo.asset". The two bg01 files
  // share a key because the extension is not part of it, and the later one wins.
  const auto table = FileListReader::FromExternalListing(
      {"data.asset", "foo.asset/z.png", "x/bg01.png", "y/bg01.jpg", "scripts/s1.txt"}, "/ext");
  const FileTable expected{{"bg01", {"External", "/ext/y/bg01.jpg"}},
                           {"s1", {"External", "/ext/scripts/s1.txt"}}};
  EXPECT_EQ(table, expected);
  // A root that already ends in a slash gets no second one.
  EXPECT_EQ(FileListReader::FromExternalListing({"a.png"}, "/ext/").at("a").path, "/ext/a.png");
}

TEST(FileListReader, ListingPointsAtPathsWithoutExtension) {
  Engine::Log::Capture log;
  const auto table = FileListReader::FromListing(
      {"a/bg01.png", "a/bg01.txt", "b/face.png", "c/face.png", "noext", ".hidden"}, "Bundle", "x.zip");
  EXPECT_EQ(table.at("bg01").path, "a/bg01");  // one name: the type picks the file
  EXPECT_EQ(table.at("face").path, "c/face");
  EXPECT_EQ(table.at("noext").path, "noext");
  EXPECT_EQ(table.at("noext").type, "Bundle");
  EXPECT_EQ(table.count(""), 0u);
  // Only "face" is reported, since its two files lie at different paths; both bg01 files shorten
  // to a/bg01 and do not clash.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains("\"face\""));
}

}  // namespace
}  // namespace ADV::Manager

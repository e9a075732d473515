// Loose-file roots: reading, listing, and refusing every way out of the folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/fs/folder_root.h"
#include "engine/fs/safe_path.h"
#include "support/temp_folder.h"

namespace Engine {
namespace {

// Checks path handling in two stages. SafePath::Normalize judges a path by its text alone, while
// FolderRoot works on a real temporary tree, where a link can lead outside although its text looks
// harmless. The fixture puts files both inside the root and beside it, so an escape would find
// something to read. Text turns an optional result into a plain string, which lets a missing file
// show up as a readable mismatch.
std::string Text(const std::optional<Bytes>& bytes) {
  return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>";
}

TEST(SafePath, NormalisesOrRefuses) {
  struct Case {
    const char* in;
    const char* out;  // nullptr: refused
  };
  // Empty and "." parts vanish, so "./a//b/./c" becomes "a/b/c". A ".." part is refused rather
  // than resolved, even in "a/..", which would not leave the folder; dots within a longer name, as
  // in "a..b", are ordinary. The empty path is valid and stands for the root itself.
  const Case cases[] = {
      {"images/bg01", "images/bg01"},  {"images\\bg01", "images/bg01"}, {"./a//b/./c", "a/b/c"},
      {"", ""},                        {"a/", "a"},                     {"a..b/c..", "a..b/c.."},
      {"..", nullptr},                 {"../x", nullptr},               {"a/../../x", nullptr},
      {"a/..", nullptr},               {"a\\..\\x", nullptr},           {"/etc/passwd", nullptr},
      {"\\server\\share", nullptr},    {"C:/Windows", nullptr},         {"c:x", nullptr},
      // A drive letter that only leads once the "." parts before it are gone.
      {"./C:/Windows", nullptr},       {".//c:x", nullptr},             {"a/c:x", "a/c:x"},
  };
  for (const Case& c : cases) {
    const auto normal = SafePath::Normalize(c.in);
    if (c.out == nullptr) {
      EXPECT_FALSE(normal) << c.in;
    } else {
      // A wrongly refused path shows as "<refused>" in the failure text instead of reading an
      // empty optional.
      EXPECT_EQ(normal.value_or("<refused>"), c.out) << c.in;
    }
  }
  // The length of 3 is given because a string built from the bare literal would stop at the NUL
  // and test only "a".
  EXPECT_FALSE(SafePath::Normalize(std::string("a\0b", 3)));
}

class FolderRootTest : public ::testing::Test {
 protected:
  // The root is made before its files are written, so these tests rely on it looking at the disk
  // when asked.
  FolderRootTest() : root(temp / "game", "game folder") {
    temp.Write("game/FileList.json", "{}");
    temp.Write("game/images/bg01.png", "png");
    temp.Write("game/scripts/sub/deep/s1.txt", "script");
    temp.Write("outside.txt", "secret");
    // A folder without files must not turn up in ListFiles.
    temp.MakeFolder("game/empty");
    temp.MakeFolder("elsewhere");
    temp.Write("elsewhere/other.txt", "other");
  }
  // Must stay declared before root: members are built in this order, and root takes its path from
  // temp.
  TestSupport::TempFolder temp;
  FolderRoot root;
};

TEST_F(FolderRootTest, ReadsListsAndTellsFilesFromFolders) {
  EXPECT_TRUE(root.Exists());
  EXPECT_EQ(Text(root.ReadFile("images/bg01.png")), "png");
  EXPECT_EQ(Text(root.ReadFile("scripts\\sub/./deep/s1.txt")), "script");
  EXPECT_FALSE(root.ReadFile("images/missing.png"));
  EXPECT_FALSE(root.ReadFile("images"));  // a folder is not a file
  EXPECT_TRUE(root.IsFolder("scripts/sub"));
  EXPECT_TRUE(root.IsFolder(""));
  EXPECT_FALSE(root.IsFolder("images/bg01.png"));
  EXPECT_TRUE(root.IsFile("images/bg01.png"));
  const std::vector<std::string> all{"FileList.json", "images/bg01.png", "scripts/sub/deep/s1.txt"};
  // The comparison includes the order, so the listing has to come back sorted.
  EXPECT_EQ(root.ListFiles(), all);
  // Listed paths stay relative to the root, not to the folder asked for, so they can go straight
  // back into ReadFile.
  EXPECT_EQ(root.ListFiles("scripts"), std::vector<std::string>{"scripts/sub/deep/s1.txt"});
  EXPECT_TRUE(root.ListFiles("nothing").empty());
  EXPECT_FALSE(FolderRoot(temp / "missing", "x").Exists());
  EXPECT_FALSE(FolderRoot().ReadFile("a"));
}

TEST_F(FolderRootTest, RefusesEveryWayOutWithALoggedError) {
  // The text of both link paths is acceptable; only following them on disk shows that they end
  // outside the root.
  std::filesystem::create_symlink(temp / "outside.txt", temp / "game/images/link.png");
  std::filesystem::create_directory_symlink(temp / "elsewhere", temp / "game/linkdir");
  const std::string escapes[] = {"../outside.txt",  "images/../../outside.txt",
                                 "/etc/passwd",     (temp / "outside.txt").string(),
                                 "images/link.png", "linkdir/other.txt"};
  for (const std::string& path : escapes) {
    Log::Capture log;
    EXPECT_FALSE(root.ReadFile(path)) << path;
    EXPECT_TRUE(log.Contains("refused")) << path;
    EXPECT_TRUE(log.Contains("game folder")) << path;
  }
  // A new capture, so the message about the link must come from the listing and not from the reads
  // above.
  Log::Capture log;
  const auto files = root.ListFiles();
  EXPECT_EQ(std::count(files.begin(), files.end(), "images/link.png"), 0);
  EXPECT_EQ(std::count(files.begin(), files.end(), "linkdir/other.txt"), 0);
  EXPECT_TRUE(log.Contains("images/link.png"));
}

// A link is judged by where it ends: this one stays under the root, so it is read and listed
// without a message.
TEST_F(FolderRootTest, LinksThatStayInsideAreFine) {
  std::filesystem::create_symlink(temp / "game/images/bg01.png", temp / "game/alias.png");
  Log::Capture log;
  EXPECT_EQ(Text(root.ReadFile("alias.png")), "png");
  const auto files = root.ListFiles();
  EXPECT_EQ(std::count(files.begin(), files.end(), "alias.png"), 1);
  EXPECT_TRUE(log.Lines().empty());
}

TEST(FolderRoot, RelativizesOnlyPathsInsideTheFolder) {
  const FolderRoot root("/data/ext/", "external folder");
  EXPECT_EQ(root.Relativize("/data/ext/a/b.png").value_or("<none>"), "a/b.png");
  EXPECT_EQ(root.Relativize("/data/ext//a").value_or("<none>"), "a");
  EXPECT_EQ(root.Relativize("\\data\\ext\\a").value_or("<none>"), "a");
  EXPECT_EQ(root.Relativize("/data/ext").value_or("<none>"), "");
  // "/data/extra" begins with the same letters as "/data/ext", so a match has to end at a
  // separator.
  EXPECT_FALSE(root.Relativize("/data/extra/a"));
  EXPECT_FALSE(root.Relativize("/data"));
  EXPECT_FALSE(root.Relativize("a/b"));
}

}  // namespace
}  // namespace Engine

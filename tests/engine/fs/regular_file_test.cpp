// Reading files from outside: a regular file within the size given is read whole; anything
// else (a folder, a pipe, a device, a file too large, a path that cannot be) is refused at
// once, with the file and the reason named, and costs no memory and no wait.
#include "engine/fs/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Each refused kind is a row: a maker that creates the thing in a fresh temporary folder, and the
// exact reason expected when it is read with a limit of 1024 bytes. One parameterised test runs
// the rows and compares the reason, the full message and the missing flag. A second test covers
// what is accepted: files up to the limit, and the head of a longer file.
struct Refused {
  const char* name;
  // Makes the thing to read in `folder` and returns its path.
  fs::path (*make)(const TestSupport::TempFolder& folder);
  const char* reason;
  // Set only for the row whose path does not exist; a path broken in another way, such as one
  // leading through a file, must not count as missing.
  bool missing = false;
};

fs::path Folder(const TestSupport::TempFolder& f) { return f.MakeFolder("a.sav"); }
// Nothing ever writes to this pipe, so a plain blocking open for reading would hang the test.
fs::path Pipe(const TestSupport::TempFolder& f) {
  ::mkfifo((f / "a.sav").c_str(), 0644);
  return f / "a.sav";
}
// The link is followed: the reason expected speaks of a device, not of a link. Reading it to the
// end would never finish.
fs::path Zeros(const TestSupport::TempFolder& f) {
  fs::create_symlink("/dev/zero", f / "a.sav");
  return f / "a.sav";
}
// Gives the file a length of 2 GiB (the 2048 MiB of the message) without writing data. The shift
// is done in off_t because 2 << 30 does not fit a 32-bit int.
fs::path SparseHuge(const TestSupport::TempFolder& f) {
  const int fd = ::open((f / "a.sav").c_str(), O_WRONLY | O_CREAT, 0644);
  if (fd >= 0 && ::ftruncate(fd, off_t{2} << 30) == 0) ::close(fd);
  return f / "a.sav";
}
fs::path OneByteTooMany(const TestSupport::TempFolder& f) { return f.Write("a.sav", std::string(1025, 'x')); }
fs::path ThroughAFile(const TestSupport::TempFolder& f) { return f.Write("a.sav", "x") / "b.sav"; }
fs::path TooLongAName(const TestSupport::TempFolder& f) { return f / std::string(300, 'n'); }
fs::path Missing(const TestSupport::TempFolder& f) { return f / "none.sav"; }

class RefusedReadTest : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedReadTest, IsRefusedWithTheFileAndTheReasonNamed) {
  TestSupport::TempFolder folder;
  const fs::path path = GetParam().make(folder);
  const Engine::FileRead read = Engine::ReadRegularFile(path, 1024);
  EXPECT_FALSE(read.Ok());
  EXPECT_EQ(read.reason, GetParam().reason);
  // The message is the path, a colon and the reason, so the reason alone must not already hold the
  // path.
  EXPECT_EQ(read.error, path.string() + ": " + GetParam().reason);
  EXPECT_EQ(read.missing, GetParam().missing);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RefusedReadTest,
    ::testing::Values(Refused{"folder", Folder, "is a folder, not a file"},
                      Refused{"named_pipe", Pipe, "is a named pipe, not a file"},
                      Refused{"link_to_dev_zero", Zeros, "is a device, not a file"},
                      Refused{"sparse_2_GiB", SparseHuge, "is 2048 MiB, more than the 1024 bytes such a file may have: not read"},
                      Refused{"one_byte_too_many", OneByteTooMany,
                              "is 1025 bytes, more than the 1024 bytes such a file may have: not read"},
                      Refused{"through_a_file", ThroughAFile, "Not a directory"},
                      Refused{"name_too_long", TooLongAName, "File name too long"},
                      Refused{"missing", Missing, "No such file or directory", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RegularFile, ReadsAWholeFileUpToTheLimitAndAHeadOfALongerOne) {
  TestSupport::TempFolder folder;
  const fs::path exact = folder.Write("exact", std::string(1024, 'e'));
  const fs::path empty = folder.Write("empty", "");
  const fs::path longer = folder.Write("longer", std::string(3000, 'l'));
  ASSERT_TRUE(Engine::ReadRegularFile(exact, 1024).Ok());
  EXPECT_EQ(Engine::ReadRegularFile(exact, 1024).bytes->size(), 1024u);
  ASSERT_TRUE(Engine::ReadRegularFile(empty, 1024).Ok());
  EXPECT_TRUE(Engine::ReadRegularFile(empty, 1024).bytes->empty());
  // The head read cuts at its limit instead of refusing: 3000 bytes give the first 1000.
  const Engine::FileRead head = Engine::ReadRegularFileHead(longer, 1000);
  ASSERT_TRUE(head.Ok());
  EXPECT_EQ(head.bytes->size(), 1000u);
  EXPECT_FALSE(Engine::ReadRegularFileHead(folder / "none", 10).Ok());
  EXPECT_FALSE(Engine::ReadRegularFileHead(folder.MakeFolder("dir"), 10).Ok()) << "a head of a regular file only";
}

}  // namespace

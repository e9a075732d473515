// Atomic replacement of a file: the new content or the old, a backup of the old when asked
// for, and no temporary file left behind, whether the write succeeds or fails; and the
// temporary files of killed writers removed.
#include "engine/fs/atomic_file.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, not as an error.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A view, not a copy: it is good for as long as the text lives. A temporary made in the argument
// list lasts until the call returns, which is enough here.
std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Counts what lies directly in the folder under whatever name, so a forgotten temporary file shows
// up without the test knowing what it is called.
int FilesIn(const fs::path& folder) {
  int n = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++n;
  return n;
}

TEST(AtomicFile, ReplacesTheContentAndLeavesNothingElse) {
  TestSupport::TempFolder folder;
  const fs::path file = folder / "Global.sav";
  ASSERT_TRUE(Engine::WriteFileAtomically(file, Bytes("first")).Ok());
  ASSERT_TRUE(Engine::WriteFileAtomically(file, Bytes("second, longer")).Ok());
  EXPECT_EQ(Read(file), "second, longer");
  EXPECT_EQ(FilesIn(folder.Path()), 1) << "no temporary file and no backup";
}

TEST(AtomicFile, KeepsThePreviousContentAsABackupWhenAsked) {
  TestSupport::TempFolder folder;
  const fs::path file = folder / "SaveDatas.sav";
  ASSERT_TRUE(Engine::WriteFileAtomically(file, Bytes("one"), true).Ok());
  EXPECT_FALSE(fs::exists(folder / "SaveDatas.sav.bak")) << "nothing to keep the first time";
  ASSERT_TRUE(Engine::WriteFileAtomically(file, Bytes("two"), true).Ok());
  ASSERT_TRUE(Engine::WriteFileAtomically(file, Bytes("three"), true).Ok());
  EXPECT_EQ(Read(file), "three");
  // One backup is kept, of the content just replaced: the second write saved "one", the third put
  // "two" in its place.
  EXPECT_EQ(Read(folder / "SaveDatas.sav.bak"), "two");
}

TEST(AtomicFile, AWriteIntoAMissingFolderSaysWhy) {
  TestSupport::TempFolder folder;
  const Engine::WriteResult missing = Engine::WriteFileAtomically(folder / "no-such-folder" / "b.sav", Bytes("x"));
  EXPECT_FALSE(missing.Ok());
  EXPECT_NE(missing.error.find("no-such-folder"), std::string::npos) << missing.error;
  // The missing folder was not created on the way either.
  EXPECT_EQ(FilesIn(folder.Path()), 0);
}

// Ways a write fails that running as root does not get around: the disk refuses more bytes
// (a file size limit stands in for a full disk), or the temporary file's name is too long.
struct FailedWrite {
  const char* name;
  std::string fileName;
  rlim_t sizeLimit;  // RLIM_INFINITY: as it is
  const char* told;
};

class FailedWriteTest : public ::testing::TestWithParam<FailedWrite> {};

TEST_P(FailedWriteTest, LeavesTheOldFileAndNoTemporaryOne) {
  TestSupport::TempFolder folder;
  const fs::path file = folder / GetParam().fileName;
  std::ofstream(file, std::ios::binary) << "kept";
  rlimit previous{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  // Past the limit a write fails with EFBIG instead of the signal ending the process.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = previous;
  limited.rlim_cur = std::min(GetParam().sizeLimit, previous.rlim_cur);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  const Engine::WriteResult refused = Engine::WriteFileAtomically(file, Bytes(std::string(4096, 'l')));
  ::setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(refused.Ok());
  EXPECT_NE(refused.error.find(GetParam().told), std::string::npos) << refused.error;
  EXPECT_EQ(Read(file), "kept");
  EXPECT_EQ(FilesIn(folder.Path()), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, FailedWriteTest,
    ::testing::Values(FailedWrite{"disk_refuses_bytes", "a.sav", 100, "File too large"},
                      // 250 characters fit a name; with ".tmp-PID-N" after them they do not.
                      FailedWrite{"temporary_name_too_long", std::string(250, 'n'), RLIM_INFINITY, "File name too long"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AtomicFile, TemporariesOfEndedProcessesAreRemovedAndOthersKept) {
  TestSupport::TempFolder folder;
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  const std::string dead = std::to_string(child);
  const std::string own = std::to_string(::getpid());
  for (const std::string& name : std::vector<std::string>{"a.sav.tmp-" + dead + "-0", "settings.txt.tmp-" + dead + "-12", "a.sav.tmp-" + own + "-1",
                                 "a.sav.tmp-" + dead, "a.sav.tmp-x-1", "a.sav"}) {
    std::ofstream(folder / name) << "x";
  }
  fs::create_directory(folder / ("folder.tmp-" + dead + "-0"));
  EXPECT_EQ(Engine::RemoveStaleTemporaries(folder.Path()), 2u);
  EXPECT_FALSE(fs::exists(folder / ("a.sav.tmp-" + dead + "-0")));
  EXPECT_TRUE(fs::exists(folder / ("a.sav.tmp-" + own + "-1"))) << "a write of this process";
  EXPECT_EQ(FilesIn(folder.Path()), 5) << "names not made by a write, and folders, stay";
  EXPECT_EQ(Engine::RemoveStaleTemporaries(folder / "no-such-folder"), 0u);
}

}  // namespace

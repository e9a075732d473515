// Atomic replacement of a file: the new content or the old, a backup of the old when asked
// for, and no temporary file left behind, whether the write succeeds or fails.
#include "engine/fs/atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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

TEST(AtomicFile, AFailedWriteLeavesTheOldFile) {
  TestSupport::TempFolder folder;
  const fs::path file = folder / "a.sav";
  ASSERT_TRUE(Engine::WriteFileAtomically(file, Bytes("kept")).Ok());
  // A read-only folder: the temporary file cannot be made (unless the tests run as root).
  fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
  const Engine::WriteResult refused = Engine::WriteFileAtomically(file, Bytes("lost"));
  // Restored before the skip or a check can end the test, because nothing in a read-only folder
  // can be deleted.
  fs::permissions(folder.Path(), fs::perms::owner_all);
  if (refused.Ok()) GTEST_SKIP() << "running as root: the folder's permissions do not stop the write";
  EXPECT_EQ(Read(file), "kept");
  // The old file alone: the refused write left nothing beside it.
  EXPECT_EQ(FilesIn(folder.Path()), 1);
}

}  // namespace

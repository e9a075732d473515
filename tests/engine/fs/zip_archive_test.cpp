// Zip archives: listing and reading entries, one mount per archive, unsafe entry names.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/fs/zip_archive.h"
#include "support/temp_folder.h"

namespace Engine {
namespace {

// FS_FIXTURES is a macro that has to expand to the folder with the zip files these tests open.
const std::filesystem::path kFixtures = FS_FIXTURES;

// The marker tells an entry that cannot be read from one that is empty, such as empty.txt.
std::string Text(const std::optional<Bytes>& bytes) {
  return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>";
}

TEST(ZipArchive, ListsAndReadsEntries) {
  const auto archive = ZipArchive::Open(kFixtures / "plain.zip");
  ASSERT_NE(archive, nullptr);
  // Full paths of files, in this order; the folders on the way to them are not entries.
  const std::vector<std::string> entries{"empty.txt", "images/bg01.png", "images/deep/er/face.png",
                                         "top.txt"};
  EXPECT_EQ(archive->Entries(), entries);
  EXPECT_EQ(Text(archive->Read("top.txt")), "top");
  EXPECT_EQ(Text(archive->Read("images/deep/er/face.png")), "\x89PNG face");
  // The name is normalised before the look-up, so "." parts and doubled slashes do not matter.
  EXPECT_EQ(Text(archive->Read("./images//bg01.png")), "\x89PNG bg01");
  EXPECT_EQ(Text(archive->Read("empty.txt")), "");
  EXPECT_FALSE(archive->Read("images"));
  EXPECT_FALSE(archive->Read("missing.txt"));
  EXPECT_TRUE(archive->Contains("images/bg01.png"));
  EXPECT_FALSE(archive->Contains("images"));
}

TEST(ZipArchive, SharesAnOpenFileAndKeepsArchivesApart) {
  TestSupport::TempFolder temp;
  const auto first = ZipArchive::Open(kFixtures / "plain.zip");
  // Another spelling of the same path must lead to the same open archive, not to a second one.
  const auto again = ZipArchive::Open(kFixtures / "." / "plain.zip");
  EXPECT_EQ(first, again);
  // The same bytes under another path are an archive of their own: sharing goes by the file, not
  // by its content.
  const auto copy = ZipArchive::Open(temp.CopyIn(kFixtures / "plain.zip", "copy.zip"));
  const auto other = ZipArchive::Open(kFixtures / "unsafe_names.zip");
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(other, nullptr);
  EXPECT_NE(copy, first);
  EXPECT_EQ(Text(copy->Read("top.txt")), "top");
  // Another archive's entries are not visible through this one.
  EXPECT_FALSE(other->Read("top.txt"));
  EXPECT_FALSE(first->Read("ok/fine.txt"));
}

TEST(ZipArchive, ReopensAfterEveryArchiveWasClosed) {
  // The one handle is dropped at once, so the next Open cannot lean on an archive that is still
  // open and must mount the file again.
  ZipArchive::Open(kFixtures / "plain.zip").reset();
  const auto archive = ZipArchive::Open(kFixtures / "plain.zip");
  ASSERT_NE(archive, nullptr);
  EXPECT_EQ(Text(archive->Read("top.txt")), "top");
}

TEST(ZipArchive, EntriesNamedOutOfTheArchiveAreNeitherListedNorRead) {
  // Set up before Open, so that messages logged while opening are caught as well.
  Log::Capture openLog;
  const auto archive = ZipArchive::Open(kFixtures / "unsafe_names.zip");
  ASSERT_NE(archive, nullptr);
  EXPECT_EQ(archive->Entries(), std::vector<std::string>{"ok/fine.txt"});
  EXPECT_TRUE(openLog.Contains("left out the entry \"a/..\""));
  // The last name begins in a folder that exists and then climbs out, so looking at the start of a
  // name is not enough.
  for (const char* name : {"../x.txt", "a/../../y.txt", "/abs.txt", "ok/../../x.txt"}) {
    // A capture for each name, so that earlier messages cannot satisfy the check.
    Log::Capture log;
    EXPECT_FALSE(archive->Read(name)) << name;
    EXPECT_TRUE(log.Contains("leads out of the archive")) << name;
  }
  EXPECT_EQ(Text(archive->Read("ok/fine.txt")), "fine");
}

TEST(ZipArchive, RefusesWhatIsNotAnArchive) {
  TestSupport::TempFolder temp;
  const auto garbage = temp.Write("garbage.zip", "this is not a zip file");
  temp.MakeFolder("folder.zip");
  // Wrong content, a folder and a missing file all end the same way: a null pointer and a logged
  // line, with no exception to catch.
  for (const auto& path : {garbage, temp / "folder.zip", temp / "missing.zip"}) {
    Log::Capture log;
    EXPECT_EQ(ZipArchive::Open(path), nullptr) << path;
    EXPECT_TRUE(log.Contains("cannot open the archive")) << path;
  }
}

}  // namespace
}  // namespace Engine

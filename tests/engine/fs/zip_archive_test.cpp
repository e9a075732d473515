// Zip archives: listing and reading entries, one mount per archive, unsafe entry names, and
// tables that claim more than their data holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/fs/zip_archive.h"
#include "engine/fs/zip_limits.h"
#include "support/allocation_counter.h"
#include "support/temp_folder.h"
#include "support/zip_writer.h"

namespace Engine {
namespace {

// The tests open archives, either committed fixtures or ones built in a temporary folder with
// chosen names and claimed sizes, then compare the listing, the bytes read and the captured log.
// Bad entries are expected to be dropped one by one while the archive stays usable, so most such
// tests also read a good neighbour. The size tests depend on global allocation counters, which
// must be reset after the test's own buffers are built and before the archive is opened.
const std::filesystem::path kFixtures = FS_FIXTURES;

// The marker keeps a refused read apart from an entry that is there but empty, which gives "".
std::string Text(const std::optional<Bytes>& bytes) {
  return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>";
}

TEST(ZipArchive, ListsAndReadsEntries) {
  const auto archive = ZipArchive::Open(kFixtures / "plain.zip");
  ASSERT_NE(archive, nullptr);
  const std::vector<std::string> entries{"empty.txt", "images/bg01.png", "images/deep/er/face.png",
                                         "top.txt"};
  EXPECT_EQ(archive->Entries(), entries);
  EXPECT_EQ(Text(archive->Read("top.txt")), "top");
  EXPECT_EQ(Text(archive->Read("images/deep/er/face.png")), "\x89PNG face");
  // The path is normalised before the lookup: the leading "./" and the doubled slash still find
  // images/bg01.png.
  EXPECT_EQ(Text(archive->Read("./images//bg01.png")), "\x89PNG bg01");
  EXPECT_EQ(Text(archive->Read("empty.txt")), "");
  // A folder is only a prefix of entry names, so it can be neither read nor contained.
  EXPECT_FALSE(archive->Read("images"));
  EXPECT_FALSE(archive->Read("missing.txt"));
  EXPECT_TRUE(archive->Contains("images/bg01.png"));
  EXPECT_FALSE(archive->Contains("images"));
}

TEST(ZipArchive, SharesAnOpenFileAndKeepsArchivesApart) {
  TestSupport::TempFolder temp;
  const auto first = ZipArchive::Open(kFixtures / "plain.zip");
  // The extra "." makes the path text differ while the file is the same, so sharing cannot rest on
  // comparing the strings as given.
  const auto again = ZipArchive::Open(kFixtures / "." / "plain.zip");
  EXPECT_EQ(first, again);
  // Equal content in another file is another archive: sharing goes by the file, not by its bytes.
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
  // Drops the only reference at once, so the second Open meets an archive that was already closed
  // and must mount it again.
  ZipArchive::Open(kFixtures / "plain.zip").reset();
  const auto archive = ZipArchive::Open(kFixtures / "plain.zip");
  ASSERT_NE(archive, nullptr);
  EXPECT_EQ(Text(archive->Read("top.txt")), "top");
}

TEST(ZipArchive, EntriesNamedOutOfTheArchiveAreNeitherListedNorRead) {
  Log::Capture openLog;
  const auto archive = ZipArchive::Open(kFixtures / "unsafe_names.zip");
  ASSERT_NE(archive, nullptr);
  EXPECT_EQ(archive->Entries(), std::vector<std::string>{"ok/fine.txt"});
  // These three are in the archive's table, so they are reported while it is opened, before any
  // read.
  for (const char* name : {"../x.txt", "/abs.txt", "a/../../y.txt"}) {
    EXPECT_TRUE(openLog.Contains("left out the entry \"" + std::string(name) + "\": its name leads out"))
        << name;
  }
  // Reading checks the requested path itself. "ok/../../x.txt" was not among the names reported on
  // opening, yet it is refused as well, since it climbs one level above the root.
  for (const char* name : {"../x.txt", "a/../../y.txt", "/abs.txt", "ok/../../x.txt"}) {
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
  // Wrong content, a folder and a path that does not exist all end the same way: a null archive
  // and a logged message.
  for (const auto& path : {garbage, temp / "folder.zip", temp / "missing.zip"}) {
    Log::Capture log;
    EXPECT_EQ(ZipArchive::Open(path), nullptr) << path;
    EXPECT_TRUE(log.Contains("cannot open the archive")) << path;
  }
}

// An entry named from the root made the reader stop listing, and every other entry with it:
// wherever it lies in the table, the others stay.
TEST(ZipArchive, AnAbsoluteEntryIsLeftOutAndTheOthersStay) {
  const std::vector<TestSupport::ZipEntry> kept{
      {"FileList.json", "{}"}, {"bg/one.png", "one"}, {"top.txt", "top"}};
  // The bound is inclusive so that the bad entry is also tried after the last good one: with three
  // kept entries it goes to positions 0, 1, 2 and 3.
  for (std::size_t at = 0; at <= kept.size(); ++at) {
    std::vector<TestSupport::ZipEntry> entries = kept;
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(at), {"/abs/evil.txt", "evil"});
    TestSupport::TempFolder temp;
    const auto file = temp.Write("abs.zip", TestSupport::MakeZip(entries));
    Log::Capture log;
    const auto archive = ZipArchive::Open(file, "scripts/main.txt:7");
    ASSERT_NE(archive, nullptr) << at;
    EXPECT_EQ(archive->Entries(), (std::vector<std::string>{"FileList.json", "bg/one.png", "top.txt"})) << at;
    EXPECT_EQ(Text(archive->Read("bg/one.png")), "one") << at;
    // The second argument of Open says where the archive was asked for, and the warning starts
    // with it. Without that argument the message starts with the archive's own location.
    EXPECT_TRUE(log.Contains("scripts/main.txt:7: warning: the archive " + archive->Location() +
                             ": left out the entry \"/abs/evil.txt\": its name leads out of the archive"))
        << at;
  }
}

// A table may claim any size for an entry; the claim is checked before anything is allocated
// for it, and only the entry is refused.
TEST(ZipArchive, EntriesClaimingMoreThanTheLimitsAreLeftOutBeforeAnyAllocation) {
  constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
  const std::string kilobyte(1024, 'z');
  struct Case {
    const char* what;
    TestSupport::ZipEntry entry;
    bool zip64;
    const char* message;
  };
  // An entry here is its name, its data, whether it is deflated, and the size the table claims.
  // 0xFFFFFFFE is the largest claim a plain table can hold, as 0xFFFFFFFF marks a Zip64 size. The
  // last two claims, 900 MiB and 2 MiB, pass the entry cap and fail only against the 1024 bytes
  // behind them.
  const Case cases[] = {
      {"10 GiB in a Zip64 table", {"bomb.bin", kilobyte, true, 10 * kGiB}, true, "one entry may hold"},
      {"4 GiB in a plain table", {"bomb.bin", kilobyte, true, 0xFFFFFFFE}, false, "one entry may hold"},
      {"2^62 bytes", {"bomb.bin", kilobyte, true, std::uint64_t{1} << 62}, true, "one entry may hold"},
      {"under the entry cap, far over what its packed bytes give",
       {"bomb.bin", kilobyte, true, 900 << 20}, false, "of packed data can give"},
      {"a stored entry likewise", {"bomb.bin", kilobyte, false, 2 << 20}, false, "of packed data can give"},
  };
  for (const Case& c : cases) {
    TestSupport::TempFolder temp;
    const auto file = temp.Write("bomb.zip", TestSupport::MakeZip({{"keep.txt", "kept"}, c.entry}, c.zip64));
    Log::Capture log;
    // Reset only now, so that building and writing the zip above does not count.
    Testing::LargestAllocation() = 0;
    Testing::AllocationCeiling() = 64 << 20;
    const auto archive = ZipArchive::Open(file);
    // The null checks stand in for an assertion here: ASSERT_NE returns from the test when it
    // fails, which would leave the lowered ceiling in force for later tests.
    const auto bomb = archive ? archive->Read("bomb.bin") : std::nullopt;
    const auto keep = archive ? archive->Read("keep.txt") : std::nullopt;
    // The largest size_t value, which lifts the ceiling again before the checks run.
    Testing::AllocationCeiling() = static_cast<std::size_t>(-1);
    ASSERT_NE(archive, nullptr) << c.what;
    EXPECT_EQ(archive->Entries(), std::vector<std::string>{"keep.txt"}) << c.what;
    EXPECT_FALSE(bomb) << c.what;
    EXPECT_EQ(Text(keep), "kept") << c.what;
    EXPECT_TRUE(log.Contains(archive->Location() + ": warning: left out the entry \"bomb.bin\": it claims")) << c.what;
    EXPECT_TRUE(log.Contains(c.message)) << c.what;
    // Under 1 MiB, so even the smallest claim in the table, 2 MiB, cannot have been allocated in
    // one piece.
    EXPECT_LT(Testing::LargestAllocation(), std::size_t{1} << 20) << c.what;
  }
}

TEST(ZipArchive, EntriesPastTheArchiveTotalAreLeftOut) {
  // Sixteen entries that claim the entry cap each reach the total exactly; they need just
  // enough packed bytes each for their claim to be possible.
  const std::string packed(ZipLimits::kMaxEntryBytes / ZipLimits::kMaxInflation + 1, 'p');
  std::vector<TestSupport::ZipEntry> entries;
  for (int i = 0; i < 16; ++i) entries.push_back({"big" + std::to_string(i), packed, false, ZipLimits::kMaxEntryBytes});
  // The sixteen claims before it use up the total, so even two bytes are too many. It has to come
  // last in the table for that.
  entries.push_back({"one_more.txt", "x", false, 2});
  TestSupport::TempFolder temp;
  const auto file = temp.Write("many.zip", TestSupport::MakeZip(entries));
  Log::Capture log;
  const auto archive = ZipArchive::Open(file);
  ASSERT_NE(archive, nullptr);
  EXPECT_EQ(archive->Entries().size(), 16u);
  EXPECT_FALSE(archive->Contains("one_more.txt"));
  EXPECT_TRUE(log.Contains("left out the entry \"one_more.txt\": with it the entries would claim more than"));
  // A claimed size its data does not have is found when the entry is read, and costs only the
  // data that was there.
  Testing::LargestAllocation() = 0;
  // The entry is listed because its claim is possible for its packed size; only reading shows that
  // the data runs out.
  EXPECT_FALSE(archive->Read("big0"));
  EXPECT_TRUE(log.Contains("cannot read \"big0\": its data ends before"));
}

// Movies of hundreds of MB are read whole; what fits the limits is read, in pieces, whole.
TEST(ZipArchive, LargeEntriesWithinTheLimitsAreReadWhole) {
  // The odd 7 bytes keep the length from being a multiple of any even piece size, so the last
  // piece is a partial one.
  std::string movie(48 * 1024 * 1024 + 7, '\0');
  // The second term shifts the pattern by one every 4096 bytes: byte 0 is 0 and byte 4096 is 1.
  // Neighbouring 4 KiB blocks therefore differ, and a piece lost, doubled or swapped between them
  // shows up.
  for (std::size_t i = 0; i < movie.size(); ++i) movie[i] = static_cast<char>((i * 7 + i / 4096) & 0xFF);
  struct Case {
    const char* what;
    TestSupport::ZipEntry entry;
    bool zip64;
  };
  const Case cases[] = {
      {"a deflated movie of 48 MB", {"movies/op.webm", movie}, false},
      {"the same in a Zip64 archive", {"movies/op.webm", movie}, true},
      {"stored", {"movies/op.webm", movie.substr(0, 3 << 20), false}, false},
  };
  for (const Case& c : cases) {
    TestSupport::TempFolder temp;
    const auto file = temp.Write("movies.zip", TestSupport::MakeZip({c.entry, {"top.txt", "top"}}, c.zip64));
    const auto archive = ZipArchive::Open(file);
    ASSERT_NE(archive, nullptr) << c.what;
    const auto bytes = archive->Read("movies/op.webm");
    ASSERT_TRUE(bytes) << c.what;
    EXPECT_EQ(bytes->size(), c.entry.data.size()) << c.what;
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings on failure, here up
    // to 48 MB each.
    EXPECT_TRUE(std::string(bytes->begin(), bytes->end()) == c.entry.data) << c.what;
    EXPECT_EQ(Text(archive->Read("top.txt")), "top") << c.what;
  }
}

}  // namespace
}  // namespace Engine

// The settings store on its file: typed look-ups, what a damaged or missing file gives, and
// saving that makes the folder and replaces the file whole.
#include "engine/fs/key_value_store.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "engine/core/log.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Exercises the store in memory first, then on files in a temporary folder. A store given a path
// loads it on construction, changes stay in memory, and only Save writes them out. Results are
// checked through a second store on the same file or through Read, which returns the raw bytes and
// so also shows lines the store itself might not report.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(KeyValueStore, LooksUpByTypeAndAWholeNumberServesAsAFloat) {
  Engine::KeyValueStore store;
  store.SetInt("I", 3);
  store.SetFloat("F", 0.5f);
  store.SetString("S", "All");
  EXPECT_EQ(store.FindInt("I"), 3);
  // The conversion goes one way: the int 3 is found as 3.0, but the float 0.5 is never cut down to
  // an int.
  EXPECT_EQ(store.FindFloat("I"), 3.0f);
  EXPECT_EQ(store.FindFloat("F"), 0.5f);
  EXPECT_EQ(store.FindInt("F"), std::nullopt) << "a float is no int";
  EXPECT_EQ(store.FindString("I"), std::nullopt);
  EXPECT_EQ(store.FindInt("S"), std::nullopt);
  EXPECT_EQ(store.GetString("S", "x"), "All");
  EXPECT_EQ(store.GetInt("Missing", 9), 9);
  EXPECT_EQ(store.GetFloat("S", 0.25f), 0.25f) << "the wrong type gives the fallback";
  EXPECT_TRUE(store.HasKey("S"));
  store.DeleteKey("S");
  EXPECT_FALSE(store.HasKey("S"));
}

TEST(KeyValueStore, RefusesWhatTheFileCannotHold) {
  Engine::Log::Capture log;
  Engine::KeyValueStore store;
  EXPECT_FALSE(store.SetInt("two words", 1));
  EXPECT_FALSE(store.SetFloat("F", std::numeric_limits<float>::infinity()));
  // A refused set leaves no entry behind, not even an empty one.
  EXPECT_TRUE(store.Entries().empty());
  EXPECT_TRUE(store.SetString("S", "ok \xFF"));
  // The byte FF cannot occur in UTF-8. It is replaced by U+FFFD, written EF BF BD, and the call
  // still counts as a success.
  EXPECT_EQ(store.FindString("S"), "ok \xEF\xBF\xBD");
}

TEST(KeyValueStore, AMissingFileIsAnEmptyStoreAndNothingIsWrittenUntilSaved) {
  TestSupport::TempFolder folder;
  // The "game" folder does not exist yet, so Save has to create it as well as the file.
  const fs::path file = folder / "game/settings.txt";
  Engine::KeyValueStore store(file);
  EXPECT_TRUE(store.Entries().empty());
  store.SetFloat("BGMVolume", 0.2f);
  EXPECT_FALSE(fs::exists(file));
  ASSERT_TRUE(store.Save().Ok());
  // A second store reads the value back from disk, so the first one's memory cannot hide a failed
  // write.
  EXPECT_EQ(Engine::KeyValueStore(file).FindFloat("BGMVolume"), 0.2f);
}

TEST(KeyValueStore, ADamagedFileKeepsItsGoodLinesAndLogsTheRest) {
  TestSupport::TempFolder folder;
  // The length is spelled out because the second line starts with a NUL, where a plain literal
  // would end. The parts are 6, 9 and 8 bytes long, 23 together; change the text and the number
  // must follow.
  const fs::path file = folder.Write("settings.txt", std::string("A = 1\n\x00\x01\x02 junk\nB = \"b\"\n", 23));
  Engine::Log::Capture log;
  const Engine::KeyValueStore store(file);
  EXPECT_EQ(store.FindInt("A"), 1);
  EXPECT_EQ(store.FindString("B"), "b");
  EXPECT_TRUE(log.Contains("line 2"));
}

TEST(KeyValueStore, AFolderInPlaceOfTheFileGivesAnEmptyStoreAndAFailedSave) {
  TestSupport::TempFolder folder;
  // The path exists but can be neither read nor replaced as a file. Loading still yields a usable
  // store, and the trouble is returned by Save.
  const fs::path file = folder.MakeFolder("settings.txt");
  Engine::Log::Capture log;
  Engine::KeyValueStore store(file);
  EXPECT_TRUE(store.Entries().empty());
  store.SetInt("A", 1);
  EXPECT_FALSE(store.Save().Ok());
}

// Neither waits for a writer nor reads forever: an empty store, and the log says what was there.
TEST(KeyValueStore, APipeOrADeviceInPlaceOfTheFileGivesAnEmptyStore) {
  TestSupport::TempFolder folder;
  ASSERT_EQ(::mkfifo((folder / "pipe.txt").c_str(), 0644), 0);
  // A link stands in for the device because creating a device node needs special rights.
  fs::create_symlink("/dev/zero", folder / "zeros.txt");
  for (const auto& [name, told] : {std::pair{"pipe.txt", "named pipe"}, std::pair{"zeros.txt", "device"}}) {
    Engine::Log::Capture log;
    Engine::KeyValueStore store(folder / name);
    EXPECT_TRUE(store.Entries().empty());
    EXPECT_TRUE(log.Contains(told)) << name;
  }
}

TEST(KeyValueStore, SavingReplacesTheWholeFile) {
  TestSupport::TempFolder folder;
  // One key is deleted, one left alone and one added: the untouched key must be written again,
  // since the old file is not kept.
  const fs::path file = folder.Write("settings.txt", "Old = 1\nKept = 2\n");
  Engine::KeyValueStore store(file);
  store.DeleteKey("Old");
  store.SetInt("New", 3);
  ASSERT_TRUE(store.Save().Ok());
  const std::string text = Read(file);
  EXPECT_EQ(text.find("Old"), std::string::npos) << text;
  // The line feed is part of the search, so a value such as 20 would not pass for 2.
  EXPECT_NE(text.find("Kept = 2\n"), std::string::npos) << text;
  EXPECT_NE(text.find("New = 3\n"), std::string::npos) << text;
}

}  // namespace

// What a careless player or a hostile disk may leave where the store's files belong: a folder,
// a pipe, a link to a device, a huge sparse file, a file the disk cannot read. Each is taken
// as a damaged file (set aside, the backup used, the player told), costs nothing to refuse and
// never hangs or ends the program; and what earlier runs left (temporary files of killed
// writes, failed writes) is cleaned up or told.
#include "persist/save_manager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "engine/core/log.h"
#include "json_save_codec.h"
#include "save_test_support.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using TestSupport::MakePng;
using TestSupport::MakeSave;

// Puts something that is no readable save at `path`.
using Make = void (*)(const fs::path& path);

struct Hostile {
  const char* name;
  Make make;
  const char* told;  // what the log says of it
};

void MakeFolder(const fs::path& path) { fs::create_directory(path); }
void MakePipe(const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << std::strerror(errno); }
void MakeLinkToZeros(const fs::path& path) { fs::create_symlink("/dev/zero", path); }
// 2 GiB that take no room on the disk; reading them would take 2 GiB of memory.
void MakeSparseHuge(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, off_t{2} << 30), 0);
  ::close(fd);
}
// The disk fails the read (the file itself is fine): the reader behind the store's seam says so.
void MakeUnreadable(const fs::path& path) { std::ofstream(path) << "unreadable"; }

constexpr const char* kInjectedError = "Input/output error (injected)";

// Reads like the disk, except that a file whose content is "unreadable" fails as EIO would.
Engine::FileRead ReadWithFailures(const fs::path& path, std::size_t maxBytes) {
  Engine::FileRead read = Engine::ReadRegularFile(path, maxBytes);
  const Engine::Bytes unreadable{'u', 'n', 'r', 'e', 'a', 'd', 'a', 'b', 'l', 'e'};
  if (read.bytes && *read.bytes == unreadable) {
    read.bytes.reset();
    read.reason = kInjectedError;
    read.error = path.string() + ": " + read.reason;
  }
  return read;
}

class HostileFileTest : public ::testing::TestWithParam<Hostile> {
 protected:
  std::unique_ptr<SaveManager> Open() {
    auto store = std::make_unique<SaveManager>(
        data_.Path(), ADV::Manager::JsonSaveCodec(),
        SaveManager::Options{.backgroundWrites = false, .readFile = ReadWithFailures});
    store->Initialize();
    return store;
  }
  fs::path File(const std::string& name) const { return data_.Path() / "SaveData" / name; }
  std::vector<std::string> CorruptNames() const { return data_.NamesWith("SaveData", ".corrupt-"); }

  TestSupport::TempFolder data_;
};

TEST_P(HostileFileTest, InPlaceOfTheSlotTableTheBackupIsUsedAndTheThingSetAside) {
  {
    auto store = Open();
    store->SaveDatas[1] = MakeSave("older", 1);
    ASSERT_TRUE(store->SaveFile(store->SaveDatas, 1).Ok());
    store->SaveDatas[1] = MakeSave("newer", 2);
    ASSERT_TRUE(store->SaveFile(store->SaveDatas, 1).Ok());
  }
  fs::remove(File("SaveDatas.sav"));
  GetParam().make(File("SaveDatas.sav"));
  Engine::Log::Capture log;
  auto store = Open();
  ASSERT_EQ(store->SaveDatas.count(1), 1u);
  EXPECT_EQ(store->SaveDatas[1].GetLogItem()->Text, "older");
  EXPECT_EQ(CorruptNames().size(), 1u) << "moved aside, not deleted";
  EXPECT_TRUE(log.Contains(GetParam().told)) << "the log says what was refused";
  EXPECT_NE(store->TakeDamageNotice(), "");
  // The store goes on: the next save is written over the place the thing held.
  store->SaveDatas[2] = MakeSave("two", 3);
  EXPECT_TRUE(store->SaveFile(store->SaveDatas, 2).Ok());
  EXPECT_EQ(Open()->SaveDatas.size(), 2u);
}

TEST_P(HostileFileTest, InPlaceOfTheGlobalRecordWithoutBackupTheGameStartsFresh) {
  fs::create_directories(File(""));
  GetParam().make(File("Global.sav"));
  Engine::Log::Capture log;
  auto store = Open();
  ASSERT_TRUE(store->GlobalData);
  EXPECT_EQ(store->GlobalData->FavoriteVoiceLists.size(), 10u);
  EXPECT_EQ(CorruptNames().size(), 1u);
  EXPECT_TRUE(log.Contains(GetParam().told));
  EXPECT_TRUE(store->SaveGlobalData().Ok());
}

TEST_P(HostileFileTest, InPlaceOfAThumbnailTheSlotLoadsWithoutPicture) {
  {
    auto store = Open();
    store->SaveDatas[4] = MakeSave("four", 1);
    store->SaveDatas[4].ScreenShot = MakePng(4);
    ASSERT_TRUE(store->SaveFile(store->SaveDatas, 4).Ok());
  }
  fs::remove(File("thumbnail4.png"));
  GetParam().make(File("thumbnail4.png"));
  Engine::Log::Capture log;
  auto store = Open();
  ASSERT_EQ(store->SaveDatas.count(4), 1u);
  EXPECT_TRUE(store->SaveDatas[4].ScreenShot.empty());
  EXPECT_TRUE(log.Contains(GetParam().told));
}

INSTANTIATE_TEST_SUITE_P(Kinds, HostileFileTest,
                         ::testing::Values(Hostile{"folder", MakeFolder, "is a folder"},
                                           Hostile{"named_pipe", MakePipe, "is a named pipe"},
                                           Hostile{"link_to_dev_zero", MakeLinkToZeros, "is a device"},
                                           Hostile{"sparse_2_GiB", MakeSparseHuge, "more than the 64 MiB"},
                                           Hostile{"read_error", MakeUnreadable, kInjectedError}),
                         [](const auto& info) { return std::string(info.param.name); });

// A process that has ended, so that its id names no running writer.
pid_t DeadProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

TEST(SaveStoreLeftovers, TemporaryFilesOfKilledWritesAreRemovedWhenTheStoreOpens) {
  TestSupport::TempFolder data;
  const std::string dead = std::to_string(DeadProcess());
  const std::string alive = std::to_string(::getpid());
  data.Write("SaveData/SaveDatas.sav.tmp-" + dead + "-0", "half a table");
  data.Write("SaveData/thumbnail3.png.tmp-" + dead + "-17", "half a picture");
  data.Write("SaveData/Global.sav.tmp-" + alive + "-2", "being written now");
  data.Write("SaveData/notes.tmp-" + dead + "-x", "not ours");
  SaveManager store(data.Path(), ADV::Manager::JsonSaveCodec());
  store.Initialize();
  EXPECT_FALSE(fs::exists(data / ("SaveData/SaveDatas.sav.tmp-" + dead + "-0")));
  EXPECT_FALSE(fs::exists(data / ("SaveData/thumbnail3.png.tmp-" + dead + "-17")));
  EXPECT_TRUE(fs::exists(data / ("SaveData/Global.sav.tmp-" + alive + "-2"))) << "its writer still runs";
  EXPECT_TRUE(fs::exists(data / ("SaveData/notes.tmp-" + dead + "-x"))) << "not a name the store makes";
}

// A store whose folder went away after it opened: every write fails.
class FailedWriteTest : public ::testing::TestWithParam<bool> {};

TEST_P(FailedWriteTest, EachFailedWriteIsToldToTheListenerKeptAndLogged) {
  TestSupport::TempFolder data;
  SaveManager store(data.Path(), ADV::Manager::JsonSaveCodec(), SaveManager::Options{.backgroundWrites = GetParam()});
  store.Initialize();
  std::vector<SaveManager::WriteFailure> told;
  store.OnWriteFailed([&told](const SaveManager::WriteFailure& failure) { told.push_back(failure); });
  fs::remove_all(data / "SaveData");
  Engine::Log::Capture log;
  store.SaveDatas[7] = MakeSave("seven", 7);
  store.SaveFile(store.SaveDatas, 7);
  store.SaveGlobalData();
  store.Flush();
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0].what, "slot");
  EXPECT_EQ(told[0].slot, 7);
  EXPECT_NE(told[0].error.find("SaveDatas.sav"), std::string::npos) << told[0].error;
  EXPECT_EQ(told[1].what, "global");
  EXPECT_EQ(store.WriteFailures().size(), 2u) << "kept for the title screen to tell";
  EXPECT_TRUE(log.Contains("the save in slot 7 was not written"));
  store.Flush();
  EXPECT_EQ(told.size(), 2u) << "each failure is told once";
}

INSTANTIATE_TEST_SUITE_P(Modes, FailedWriteTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "background" : "immediate"; });

}  // namespace

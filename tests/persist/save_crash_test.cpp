// A store whose process is killed while it saves: every save reported finished before the
// kill is read back whole, and the store opens without damage. The kills come at random
// moments, and at the two moments where a write must leave exactly the old table (written
// under the temporary name, not yet renamed) or exactly the new one (renamed, the folder not
// yet synced).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "engine/fs/atomic_file.h"

#include "json_save_codec.h"
#include "persist/save_manager.h"
#include "support/temp_folder.h"
#include "save_test_support.h"

namespace {

constexpr int kSaves = 200;
constexpr int kSlots = 40;  // saves go round the slots, so slots are overwritten too

std::string TextOf(int save) { return "save " + std::to_string(save) + std::string(200, '.'); }

// Where the child kills itself: at `step` of the write of the slot table of save `save`.
struct KillPoint {
  Engine::WriteStep step;
  int save;
};
KillPoint killPoint{Engine::WriteStep::TemporaryWritten, -1};
int tableWrites = 0;

void KillAtThePoint(Engine::WriteStep step, const std::filesystem::path& path) {
  if (path.filename() != "SaveDatas.sav" || step != killPoint.step) return;
  if (tableWrites++ == killPoint.save) raise(SIGKILL);
}

// The child: saves one after another, and after each one has reached the disk writes its
// number to the pipe.
[[noreturn]] void SaveUntilKilled(const std::filesystem::path& folder, int pipeOut) {
  SaveManager store(folder, ADV::Manager::JsonSaveCodec(), SaveManager::Options{true});
  store.Initialize();
  for (int save = 0; save < kSaves; ++save) {
    const int slot = save % kSlots;
    store.SaveDatas[slot] = TestSupport::MakeSave(TextOf(save), save);
    store.SaveDatas[slot].ScreenShot = TestSupport::MakePng(static_cast<std::uint8_t>(save));
    store.SaveFile(store.SaveDatas, slot);
    store.GlobalData->gflg.Set(1, save);
    store.SaveGlobalData();
    if (!store.Flush().empty()) _exit(3);
    if (write(pipeOut, &save, sizeof save) != sizeof save) _exit(4);
  }
  _exit(0);
}

// Runs the child, kills it once it has reported `killAfter` saves and a little more time has
// passed (unless it kills itself at `point` first); the last save it reported, or -1.
int RunAndKill(const std::filesystem::path& folder, int killAfter, int extraMicroseconds,
               std::optional<KillPoint> point = std::nullopt) {
  int fds[2];
  if (pipe(fds) != 0) return -2;
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    if (point) {
      killPoint = *point;
      Engine::SetWriteStepHook(KillAtThePoint);
    }
    SaveUntilKilled(folder, fds[1]);
  }
  close(fds[1]);
  int last = -1;
  int save = 0;
  while (last + 1 < killAfter && read(fds[0], &save, sizeof save) == sizeof save) last = save;
  usleep(static_cast<useconds_t>(extraMicroseconds));
  kill(child, SIGKILL);
  while (read(fds[0], &save, sizeof save) == sizeof save) last = save;
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return last;
}

TEST(SaveCrashTest, SavesFinishedBeforeAKillAreIntact) {
  std::mt19937 random(20240508);
  for (int run = 0; run < 6; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    TestSupport::TempFolder folder;
    const int killAfter = std::uniform_int_distribution<int>(0, kSaves - 1)(random);
    const int extra = std::uniform_int_distribution<int>(0, 3000)(random);
    const int last = RunAndKill(folder.Path(), killAfter, extra);
    ASSERT_GE(last, -1);

    SaveManager store(folder.Path(), ADV::Manager::JsonSaveCodec());
    store.Initialize();
    EXPECT_EQ(store.TakeDamageNotice(), "");
    EXPECT_TRUE(store.SetAsideFiles().empty());
    ASSERT_TRUE(store.GlobalData);
    EXPECT_GE(store.GlobalData->gflg[1], last < 0 ? 0 : last);
    // The newest finished save of each slot, or one made after it that was under way.
    for (int save = std::max(0, last - kSlots + 1); save <= last; ++save) {
      const int slot = save % kSlots;
      ASSERT_EQ(store.SaveDatas.count(slot), 1u) << "save " << save;
      const SaveData& data = store.SaveDatas.at(slot);
      ASSERT_TRUE(data.GetLogItem());
      const bool same = data.SaveDateTime == save;
      const bool later = data.SaveDateTime == save + kSlots && save + kSlots == last + 1;
      EXPECT_TRUE(same || later) << "slot " << slot << " holds save " << data.SaveDateTime;
      EXPECT_EQ(data.GetLogItem()->Text, TextOf(static_cast<int>(data.SaveDateTime)));
      if (same) EXPECT_EQ(data.ScreenShot, TestSupport::MakePng(static_cast<std::uint8_t>(save)));
    }
  }
}

struct FixedKill {
  const char* name;
  Engine::WriteStep step;
  int tableHolds;  // the save the killed one's slot holds afterwards, relative to the killed save
};

class SaveCrashAtTest : public ::testing::TestWithParam<FixedKill> {};

TEST_P(SaveCrashAtTest, TheTableIsExactlyTheOldOneOrTheNewOne) {
  for (const int killed : {0, 7, kSlots + 3}) {
    SCOPED_TRACE("killed in save " + std::to_string(killed));
    TestSupport::TempFolder folder;
    const int last = RunAndKill(folder.Path(), kSaves, 0, KillPoint{GetParam().step, killed});
    ASSERT_EQ(last, killed - 1) << "every save before the killed one was reported";
    SaveManager store(folder.Path(), ADV::Manager::JsonSaveCodec());
    store.Initialize();
    EXPECT_EQ(store.TakeDamageNotice(), "");
    const int slot = killed % kSlots;
    const int holds = killed + GetParam().tableHolds;
    if (holds < 0) {
      EXPECT_EQ(store.SaveDatas.count(slot), 0u) << "the slot was never saved before";
    } else {
      ASSERT_EQ(store.SaveDatas.count(slot), 1u);
      EXPECT_EQ(store.SaveDatas.at(slot).SaveDateTime, holds);
      EXPECT_EQ(store.SaveDatas.at(slot).GetLogItem()->Text, TextOf(holds));
    }
    for (int save = std::max(0, killed - kSlots + 1); save < killed; ++save) {
      ASSERT_EQ(store.SaveDatas.count(save % kSlots), 1u) << "save " << save;
      EXPECT_EQ(store.SaveDatas.at(save % kSlots).SaveDateTime, save);
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path() / "SaveData")) {
      EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
          << "the killed write's temporary file is removed when the store opens: " << entry.path();
    }
  }
}

// Before the rename the slot still holds what it held before the killed save (a slot of the
// first round held nothing); after it, the killed save itself.
INSTANTIATE_TEST_SUITE_P(Points, SaveCrashAtTest,
                         ::testing::Values(FixedKill{"before_the_rename", Engine::WriteStep::TemporaryWritten, -kSlots},
                                           FixedKill{"after_the_rename", Engine::WriteStep::Renamed, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

/*
 * Runs the save store against real files in a temporary folder and checks what another store,
 * opened on the same folder, reads back. A typical test opens a store, changes its public records
 * in memory and saves them; it then reopens at once, or first overwrites, cuts or removes a file
 * to imitate damage. The JSON codec lets a test spell out a table's contents as text. Without
 * background writing a save call returns the outcome of its own write; with it the call reports
 * that the write was queued, and errors come out of the flush.
 */
#include "persist/save_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <tuple>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "json_save_codec.h"
#include "support/temp_folder.h"
#include "save_test_support.h"

namespace {

namespace fs = std::filesystem;
using TestSupport::MakePng;
using TestSupport::MakeSave;

// GoogleTest builds a new fixture for each test and each parameter, so no files carry over between
// them. The stores are locals of the test bodies and are destroyed before the folder member is.
class SaveManagerTest : public ::testing::Test {
 protected:
  // The store comes back initialized, so its folder exists and its files have been read. Several
  // stores may be open on the folder at once; a later one knows just what has reached the disk,
  // which is why tests that reopen without a flush need the default of no background writing.
  std::unique_ptr<SaveManager> Open(bool background = false) {
    auto store = std::make_unique<SaveManager>(data_.Path(), ADV::Manager::JsonSaveCodec(),
                                               SaveManager::Options{background});
    store->Initialize();
    return store;
  }
  // An empty name gives the save folder itself, which some tests check for or remove whole.
  fs::path File(const std::string& name) const { return data_.Path() / "SaveData" / name; }
  // The stream is a temporary, closed at the end of the statement, so the new content is in the
  // file before the next store opens. It does not create the folder: a store must have been opened
  // first.
  void Overwrite(const std::string& name, const std::string& content) const {
    std::ofstream(File(name), std::ios::binary | std::ios::trunc) << content;
  }
  // A file that cannot be opened reads as an empty string, the same as an empty file.
  std::string Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Names of the files the store has set aside as damaged, in a form that File and Read accept.
  std::vector<std::string> CorruptNames() const { return data_.NamesWith("SaveData", ".corrupt-"); }

  TestSupport::TempFolder data_;
};

TEST_F(SaveManagerTest, FirstStartMakesTheFolderAndAFreshGlobalRecord) {
  auto store = Open();
  EXPECT_EQ(store->SavePath(), data_.Path().string() + "/SaveData/");
  EXPECT_TRUE(fs::is_directory(File("")));
  EXPECT_FALSE(fs::exists(File("Global.sav"))) << "written at the first global write only";
  EXPECT_TRUE(store->SaveDatas.empty());
  EXPECT_FALSE(store->InstantSaveData);
  ASSERT_TRUE(store->GlobalData);
  // Ten lists of fifty items, all present but blank, so that other code can write straight to an
  // entry such as [3][7] without a null check.
  ASSERT_EQ(store->GlobalData->FavoriteVoiceLists.size(), 10u);
  for (const auto& list : store->GlobalData->FavoriteVoiceLists) {
    ASSERT_EQ(list.size(), 50u);
    for (const auto& item : list) {
      ASSERT_TRUE(item);
      EXPECT_TRUE(item->Text.empty());
    }
  }
  EXPECT_EQ(store->TakeDamageNotice(), "");
}

// The slot number chooses the picture, not the table rows: saving slot 5 also writes slot 1 into
// the table, but without its thumbnail.
TEST_F(SaveManagerTest, SlotSaveWritesTheTableAndOnlyThatSlotsPicture) {
  auto store = Open();
  store->SaveDatas[1] = MakeSave("one", 100);
  store->SaveDatas[1].ScreenShot = MakePng(1);
  store->SaveDatas[5] = MakeSave("five", 500);
  store->SaveDatas[5].ScreenShot = MakePng(5);
  ASSERT_TRUE(store->SaveFile(store->SaveDatas, 5).Ok());
  EXPECT_TRUE(fs::exists(File("thumbnail5.png")));
  EXPECT_FALSE(fs::exists(File("thumbnail1.png")));

  auto reopened = Open();
  ASSERT_EQ(reopened->SaveDatas.size(), 2u);
  const SaveData& five = reopened->SaveDatas.at(5);
  EXPECT_EQ(five.ScreenShot, MakePng(5));
  EXPECT_EQ(five.SaveDateTime, 500);
  ASSERT_EQ(five.Log.size(), 2u);
  const ADV::Manager::LogItem& item = *five.GetLogItem();
  const ADV::Manager::LogItem& saved = *store->SaveDatas[5].GetLogItem();
  // Tying the members compares them in one step. StackFrames is left out here and checked member
  // by member below, so a new log item member has to be added to both lists to be covered.
  EXPECT_EQ(std::tie(item.CharaName, item.Text, item.ScriptFileName, item.StartLineNumber, item.LineNumber,
                     item.VoiceFileName, item.BGMState, item.streamSEState, item.ChoiceSelect, item.ChoiceAnswer,
                     item.Choices),
            std::tie(saved.CharaName, saved.Text, saved.ScriptFileName, saved.StartLineNumber, saved.LineNumber,
                     saved.VoiceFileName, saved.BGMState, saved.streamSEState, saved.ChoiceSelect, saved.ChoiceAnswer,
                     saved.Choices));
  ASSERT_EQ(item.StackFrames.size(), 1u);
  EXPECT_EQ(item.StackFrames[0].Name, "caller");
  EXPECT_EQ(item.StackFrames[0].ProgramCounter, 12);
  EXPECT_FALSE(item.StackFrames[0].LocalAssets);
  EXPECT_EQ(five.lwrk[7], -2);
  EXPECT_EQ(five.Scenario, store->SaveDatas[5].Scenario);
  EXPECT_TRUE(reopened->SaveDatas.at(1).ScreenShot.empty()) << "its picture was never written";
}

// A slot of -1 stands for all slots. A save without a screenshot is no error: the result is still
// Ok, and no thumbnail appears for it.
TEST_F(SaveManagerTest, NegativeSlotWritesEveryPictureAndNoneForSavesWithout) {
  auto store = Open();
  store->SaveDatas[2] = MakeSave("two", 2);
  store->SaveDatas[2].ScreenShot = MakePng(2);
  store->SaveDatas[3] = MakeSave("three", 3);  // no screenshot
  ASSERT_TRUE(store->SaveFile(store->SaveDatas, -1).Ok());
  EXPECT_TRUE(fs::exists(File("thumbnail2.png")));
  EXPECT_FALSE(fs::exists(File("thumbnail3.png")));
}

TEST_F(SaveManagerTest, InstantSaveSharesTheLogButNotTheScreenshot) {
  auto store = Open();
  // The time has bit 62 set above small low bits. A detour through a double would round it, as
  // doubles of that size lie 1024 apart, so the comparison below demands an exact 64-bit copy.
  SaveData data = MakeSave("here", 0x4000'0000'0000'1234);
  data.ScreenShot = MakePng(9);
  ASSERT_TRUE(store->SaveInstantSaveData(&data).Ok());
  ASSERT_TRUE(store->InstantSaveData);
  EXPECT_TRUE(store->InstantSaveData->ScreenShot.empty());
  // The logs hold shared pointers, so this equality compares addresses: it passes for the same
  // items and fails for equal copies.
  EXPECT_EQ(store->InstantSaveData->Log, data.Log) << "the same log items";
  // The source log now has three entries while the stored one must keep its two, which shows that
  // the list was copied even though the items are shared.
  data.Log.push_back(TestSupport::MakeLogItem("later", 30));
  EXPECT_EQ(store->InstantSaveData->Log.size(), 2u) << "in a list of its own";
  EXPECT_EQ(store->InstantSaveData->SaveDateTime, 0x4000'0000'0000'1234);
  EXPECT_FALSE(fs::exists(File("thumbnail0.png")));

  auto reopened = Open();
  ASSERT_TRUE(reopened->InstantSaveData);
  EXPECT_EQ(reopened->InstantSaveData->GetLogItem()->Text, "here");
  EXPECT_EQ(reopened->InstantSaveData->lflg, data.lflg);

  // A null pointer stores an empty save instead of removing the instant save, so the record is
  // present after the call but its log is empty.
  ASSERT_TRUE(reopened->SaveInstantSaveData(nullptr).Ok());
  ASSERT_TRUE(reopened->InstantSaveData);
  EXPECT_TRUE(reopened->InstantSaveData->Log.empty());
}

TEST_F(SaveManagerTest, GlobalDataSurvivesARestart) {
  auto store = Open();
  store->GlobalData->gflg.Set(4, 1);
  store->GlobalData->AlreadyReadDic["main"] = {3, 5};
  store->GlobalData->AppearedCharacterList[2] = true;
  store->GlobalData->FavoriteVoiceLists[3][7]->VoiceFileName = {"ren_010"};
  ASSERT_TRUE(store->SaveGlobalData().Ok());
  auto reopened = Open();
  EXPECT_EQ(reopened->GlobalData->gflg[4], 1);
  EXPECT_EQ(reopened->GlobalData->AlreadyReadDic["main"], (std::vector<int>{3, 5}));
  EXPECT_TRUE(reopened->GlobalData->AppearedCharacterList[2]);
  EXPECT_EQ(reopened->GlobalData->FavoriteVoiceLists[3][7]->VoiceFileName, std::vector<std::string>{"ren_010"});
}

TEST_F(SaveManagerTest, OlderGlobalFileGetsItsMissingMembers) {
  // Opened just to create the save folder; the store is destroyed at once, and Overwrite then has
  // a place to write.
  Open();
  // The file has no FavoriteVoiceLists. The store must fill them in to ten lists of fifty while
  // keeping the members that are there, and must not take the gap for damage.
  Overwrite("Global.sav", R"({"$type":"GlobalDataItem","gflg":[[4,1]],"gwrk":[],"AlreadySawCGList":["cg01"]})");
  auto store = Open();
  EXPECT_EQ(store->GlobalData->gflg[4], 1);
  EXPECT_EQ(store->GlobalData->AlreadySawCGList, std::vector<std::string>{"cg01"}) << "kept as the file has it";
  ASSERT_EQ(store->GlobalData->FavoriteVoiceLists.size(), 10u);
  EXPECT_EQ(store->GlobalData->FavoriteVoiceLists[9].size(), 50u);
  EXPECT_TRUE(CorruptNames().empty());
  EXPECT_EQ(store->TakeDamageNotice(), "");
}

// A slot table that cannot be used, with and without an earlier good one kept as backup.
struct DamagedTable {
  // Becomes the suffix of the test's name, so it may hold just letters, digits and underscores.
  const char* name;
  std::string content;
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test base beside the one SaveManagerTest already has.
class DamagedTableTest : public SaveManagerTest, public ::testing::WithParamInterface<DamagedTable> {};

TEST_P(DamagedTableTest, FallsBackToTheBackupAndSetsTheDamagedFileAside) {
  {
    auto store = Open();
    store->SaveDatas[1] = MakeSave("older", 1);
    ASSERT_TRUE(store->SaveFile(store->SaveDatas, 1).Ok());
    // The second save moves the table with "older" into the backup, so once the current table is
    // damaged "older" is what can be recovered and "newer" is gone.
    store->SaveDatas[1] = MakeSave("newer", 2);
    ASSERT_TRUE(store->SaveFile(store->SaveDatas, 1).Ok());
  }
  Overwrite("SaveDatas.sav", GetParam().content);
  Engine::Log::Capture log;
  auto store = Open();
  ASSERT_EQ(store->SaveDatas.count(1), 1u);
  EXPECT_EQ(store->SaveDatas[1].GetLogItem()->Text, "older");
  ASSERT_EQ(CorruptNames().size(), 1u);
  EXPECT_EQ(Read(CorruptNames()[0]), GetParam().content) << "kept, not deleted";
  EXPECT_NE(store->TakeDamageNotice(), "");
  EXPECT_EQ(store->TakeDamageNotice(), "") << "told once";

  // The next save keeps the recovered table as its backup, not the damaged one.
  store->SaveDatas[2] = MakeSave("two", 3);
  ASSERT_TRUE(store->SaveFile(store->SaveDatas, 2).Ok());
  // Damaging the table again forces the store back onto the backup. Had the save above pushed the
  // damaged file into that place, slot 1 could not be found here.
  Overwrite("SaveDatas.sav", GetParam().content);
  auto again = Open();
  EXPECT_EQ(again->SaveDatas.count(1), 1u);
}

TEST_P(DamagedTableTest, WithoutBackupStartsEmptyAndTellsOnce) {
  // This first start writes no slot table, so there is no backup to fall back on.
  Open();
  Overwrite("SaveDatas.sav", GetParam().content);
  Engine::Log::Capture log;
  auto store = Open();
  EXPECT_TRUE(store->SaveDatas.empty());
  EXPECT_EQ(CorruptNames().size(), 1u);
  int warnings = 0;
  // Each comparison adds 0 or 1, so the sum is the number of log lines that mention setting a file
  // aside.
  for (const std::string& line : log.Lines()) warnings += line.find("set aside") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  EXPECT_NE(store->TakeDamageNotice(), "");
}

// The contents fail at different stages: bytes that are not JSON, nothing at all, JSON that breaks
// off inside a string, sound JSON with another root type, and the right root with a slot entry of
// the wrong types.
INSTANTIATE_TEST_SUITE_P(
    Contents, DamagedTableTest,
    ::testing::Values(DamagedTable{"garbage", "\x01\x02 not a table"}, DamagedTable{"empty", ""},
                      DamagedTable{"cut_short", R"({"$type":"SaveDataMap","slots":[[1,{"$ty)"},
                      DamagedTable{"other_root", R"({"$type":"GlobalDataItem","gflg":[]})"},
                      DamagedTable{"wrong_shape", R"({"$type":"SaveDataMap","slots":[["x",3]]})"}),
    [](const auto& info) { return std::string(info.param.name); });

// The slot table with the save of slot 5 replaced by something that is no save.
std::string WithSlotFiveDamaged(const std::string& table) {
  nlohmann::json json = nlohmann::json::parse(table);
  // Each entry is a pair of slot number and save. Replacing just the second half keeps the JSON
  // and the table's shape sound, so the damage is confined to one save.
  for (auto& pair : json.at("slots")) {
    if (pair.at(0) == 5) pair.at(1) = "no save";
  }
  return json.dump();
}

// One slot that cannot be read costs only itself, in the table or in its backup; the file it
// was read from is kept as it was, and the slots kept are the table from then on.
TEST_F(SaveManagerTest, ASlotThatCannotBeReadCostsOnlyItself) {
  struct Case {
    const char* what;
    bool inBackup;  // the table cannot be read at all; its backup has the damaged slot
  };
  for (const Case c : {Case{"in the table", false}, Case{"in the backup", true}}) {
    SCOPED_TRACE(c.what);
    // Both cases use the same fixture folder, so set-aside files of the first would otherwise be
    // counted in the second. Open creates the folder again.
    fs::remove_all(File(""));
    {
      auto store = Open();
      for (const int slot : {1, 5, 9}) store->SaveDatas[slot] = MakeSave("slot " + std::to_string(slot), slot);
      ASSERT_TRUE(store->SaveFile(store->SaveDatas, -1).Ok());
      ASSERT_TRUE(store->SaveFile(store->SaveDatas, -1).Ok());  // the backup holds the same
    }
    const std::string damaged = WithSlotFiveDamaged(Read("SaveDatas.sav"));
    Overwrite(c.inBackup ? "SaveDatas.sav.bak" : "SaveDatas.sav", damaged);
    // An unreadable table makes the store turn to the backup, where the damaged slot is waiting.
    if (c.inBackup) Overwrite("SaveDatas.sav", "{ not a table");
    Engine::Log::Capture log;
    auto store = Open();
    ASSERT_EQ(store->SaveDatas.size(), 2u);
    EXPECT_EQ(store->SaveDatas.at(1).GetLogItem()->Text, "slot 1");
    EXPECT_EQ(store->SaveDatas.at(9).GetLogItem()->Text, "slot 9");
    EXPECT_EQ(store->LostSlots(), std::vector<int>{5});
    EXPECT_TRUE(log.Contains("lost the saves of slot 5, which could not be read; kept the other 2"));
    std::vector<std::string> kept;
    for (const std::string& name : CorruptNames()) kept.push_back(Read(name));
    // With the damage in the table, that one file is set aside. With it in the backup there are
    // two: the unreadable table and the backup that lost a slot.
    EXPECT_EQ(kept.size(), c.inBackup ? 2u : 1u);
    EXPECT_NE(std::find(kept.begin(), kept.end(), damaged), kept.end()) << "kept as it was, not deleted";
    const std::string notice = store->TakeDamageNotice();
    EXPECT_NE(notice.find("The save in slot 5 was lost"), std::string::npos) << notice;

    // No save is made in between, so a clean second start shows that the first one already wrote
    // the two recovered slots out as the new table.
    auto again = Open();
    EXPECT_EQ(again->SaveDatas.size(), 2u) << "the slots kept are the table now";
    EXPECT_TRUE(again->LostSlots().empty());
    EXPECT_EQ(again->TakeDamageNotice(), "");
  }
}

TEST_F(SaveManagerTest, DamagedGlobalAndInstantFilesAreSetAsideAndStartFresh) {
  {
    auto store = Open();
    store->GlobalData->gflg.Set(1, 1);
    ASSERT_TRUE(store->SaveGlobalData().Ok());
    SaveData data = MakeSave("x", 1);
    ASSERT_TRUE(store->SaveInstantSaveData(&data).Ok());
  }
  Overwrite("Global.sav", "{");
  // With a backup the flag could be recovered and the record would not start fresh. Removing a
  // file that does not exist is no error, so this holds whether or not a backup was made.
  fs::remove(File("Global.sav.bak"));
  // Valid JSON of the wrong kind: a slot table where a single save belongs.
  Overwrite("InstantSaveData.sav", R"({"$type":"SaveDataMap","slots":[]})");
  auto store = Open();
  EXPECT_EQ(store->GlobalData->gflg[1], 0);
  EXPECT_EQ(store->GlobalData->FavoriteVoiceLists.size(), 10u);
  EXPECT_FALSE(store->InstantSaveData);
  EXPECT_EQ(CorruptNames().size(), 2u);
  EXPECT_NE(store->TakeDamageNotice(), "");
}

// Thumbnails that cannot be used: the slot loads without a picture, the others with theirs.
TEST_F(SaveManagerTest, SlotWithABadThumbnailLoadsWithoutOne) {
  const Engine::Bytes png = MakePng(7);
  // Cut at the end, the file still starts like a picture, so looking at its first bytes is not
  // enough to reject it.
  const std::string cut(png.begin(), png.end() - 5);
  const struct {
    const char* what;
    std::optional<std::string> content;  // none: the file is missing
  } cases[] = {{"missing", std::nullopt}, {"garbage", "not a picture"}, {"cut short", cut}, {"empty", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto store = Open();
    store->SaveDatas[0] = MakeSave("zero", 1);
    store->SaveDatas[0].ScreenShot = png;
    store->SaveDatas[4] = MakeSave("four", 2);
    store->SaveDatas[4].ScreenShot = png;
    // Slot -1 rewrites both pictures, which undoes what the previous case did to thumbnail4.png.
    ASSERT_TRUE(store->SaveFile(store->SaveDatas, -1).Ok());
    if (c.content) {
      Overwrite("thumbnail4.png", *c.content);
    } else {
      fs::remove(File("thumbnail4.png"));
    }
    auto reopened = Open();
    ASSERT_EQ(reopened->SaveDatas.size(), 2u);
    EXPECT_TRUE(reopened->SaveDatas[4].ScreenShot.empty());
    EXPECT_EQ(reopened->SaveDatas[4].GetLogItem()->Text, "four");
    EXPECT_EQ(reopened->SaveDatas[0].ScreenShot, png);
  }
}

TEST_F(SaveManagerTest, AScreenshotThatIsNoPictureWritesNoThumbnail) {
  auto store = Open();
  store->SaveDatas[6] = MakeSave("six", 1);
  store->SaveDatas[6].ScreenShot = {'n', 'o', 't'};
  Engine::Log::Capture log;
  // A failed result does not mean that nothing was saved: the bad picture makes the whole call
  // fail although the table reaches the disk.
  EXPECT_FALSE(store->SaveFile(store->SaveDatas, 6).Ok());
  EXPECT_FALSE(fs::exists(File("thumbnail6.png")));
  EXPECT_TRUE(fs::exists(File("SaveDatas.sav"))) << "the table is written all the same";
}

TEST_F(SaveManagerTest, WriteErrorsAreReturnedAndLoggedAndMemoryStaysTheTruth) {
  auto store = Open();
  // Removed under the open store, since opening one would create the folder again. The saves below
  // then have nowhere to write.
  fs::remove_all(File(""));
  store->SaveDatas[1] = MakeSave("kept", 1);
  Engine::Log::Capture log;
  const Engine::WriteResult result = store->SaveFile(store->SaveDatas, 1);
  EXPECT_FALSE(result.Ok());
  EXPECT_TRUE(log.Contains("SaveDatas.sav"));
  EXPECT_EQ(store->SaveDatas[1].GetLogItem()->Text, "kept");
  EXPECT_FALSE(store->SaveGlobalData().Ok());
  EXPECT_FALSE(store->SaveInstantSaveData(&store->SaveDatas[1]).Ok());
  // The instant save is replaced in memory even though writing it failed.
  EXPECT_TRUE(store->InstantSaveData);
}

// Written in the background, the files hold each save as it was when it was made, even when
// the game changes the shared log items afterwards.
TEST_F(SaveManagerTest, BackgroundWritesKeepTheStateOfTheMomentOfTheSave) {
  auto store = Open(true);
  for (int slot = 0; slot < 20; ++slot) {
    store->SaveDatas[slot] = MakeSave("save " + std::to_string(slot), slot);
    store->SaveDatas[slot].ScreenShot = MakePng(static_cast<std::uint8_t>(slot));
    ASSERT_TRUE(store->SaveFile(store->SaveDatas, slot).Ok());
    // Changed after the call returns, when the write may still be pending. Slot 0 is also changed
    // before slots 1 to 19 are saved, and the checks below still want its first text, so saving
    // another slot must not carry the change into the file.
    store->SaveDatas[slot].GetLogItem()->Text += " changed later";
  }
  store->GlobalData->gflg.Set(9, 9);
  store->SaveGlobalData();
  store->GlobalData->gflg.Set(9, 10);
  // The flush has to come before reopening, or the new store could read files that are not written
  // yet. An empty result means that no background write failed.
  EXPECT_TRUE(store->Flush().empty());
  auto reopened = Open();
  ASSERT_EQ(reopened->SaveDatas.size(), 20u);
  for (int slot = 0; slot < 20; ++slot) {
    EXPECT_EQ(reopened->SaveDatas[slot].GetLogItem()->Text, "save " + std::to_string(slot));
    EXPECT_EQ(reopened->SaveDatas[slot].ScreenShot, MakePng(static_cast<std::uint8_t>(slot)));
  }
  EXPECT_EQ(reopened->GlobalData->gflg[9], 9);
}

TEST_F(SaveManagerTest, BackgroundWriteErrorsReachTheFlush) {
  auto store = Open(true);
  fs::remove_all(File(""));
  Engine::Log::Capture log;
  EXPECT_TRUE(store->SaveGlobalData().Ok()) << "queued";
  // The single failed write is reported here, as the Ok above could not yet know of it.
  EXPECT_EQ(store->Flush().size(), 1u);
  EXPECT_TRUE(log.Contains("Global.sav"));
}

}  // namespace

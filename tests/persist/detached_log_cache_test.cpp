// The instant save's log copies kept from one save to the next: what is handed to the writer
// is the log as it is at each save, though most of its items' copies are made only once.
#include "persist/detached_log_cache.h"
#include "persist/save_manager.h"

#include <gtest/gtest.h>

#include <functional>

#include "json_save_codec.h"
#include "save_test_support.h"
#include "support/temp_folder.h"

namespace {

using ADV::Manager::DetachedLogCache;
using ADV::Manager::LogItem;
using ADV::Manager::LogItemPtr;
using TestSupport::MakeLogItem;

std::vector<std::string> Texts(const std::vector<LogItemPtr>& log) {
  std::vector<std::string> texts;
  for (const LogItemPtr& item : log) texts.push_back(item->Text + "|" + item->ChoiceSelect + "|" + item->ChoiceAnswer);
  return texts;
}

TEST(DetachedLogCache, CopiesHoldTheLogAsItIsAtEachCall) {
  // What the game does to its log between two saves.
  const struct {
    const char* what;
    std::function<void(std::vector<LogItemPtr>&)> change;
  } cases[] = {
      {"nothing", [](std::vector<LogItemPtr>&) {}},
      {"a continued message", [](std::vector<LogItemPtr>& log) { log.back()->Text += " and more"; }},
      {"an answer to an earlier question", [](std::vector<LogItemPtr>& log) {
         log[1]->ChoiceSelect = "left";
         log[1]->ChoiceAnswer = "Go left";
       }},
      {"a line added, the oldest dropped", [](std::vector<LogItemPtr>& log) {
         log.push_back(MakeLogItem("new", 40));
         log.erase(log.begin());
       }},
      // A new item, of the same text, may be made where a dropped one was: its copy must not be
      // the old one's.
      {"an item replaced", [](std::vector<LogItemPtr>& log) {
         log.back().reset();
         log.back() = MakeLogItem("three", 50);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<LogItemPtr> log = {MakeLogItem("one", 10), MakeLogItem("two", 20), MakeLogItem("three", 30)};
    DetachedLogCache cache;
    const std::vector<std::string> atFirst = Texts(log);
    const std::vector<LogItemPtr> before = cache.Copy(log);
    c.change(log);
    const std::vector<LogItemPtr> after = cache.Copy(log);
    EXPECT_EQ(Texts(after), Texts(log));
    EXPECT_EQ(Texts(before), atFirst) << "an earlier copy is not changed by a later one";
    for (std::size_t i = 0; i < log.size(); ++i) {
      EXPECT_NE(after[i], log[i]) << "a copy shares nothing with the game";
      EXPECT_EQ(after[i]->LineNumber, log[i]->LineNumber);
    }
  }
}

TEST(DetachedLogCache, UnchangedItemsAreCopiedOnceAndSharedItemsStayShared) {
  const LogItemPtr shared = MakeLogItem("twice", 10);
  std::vector<LogItemPtr> log = {shared, MakeLogItem("other", 20), shared};
  DetachedLogCache cache;
  const std::vector<LogItemPtr> first = cache.Copy(log);
  EXPECT_EQ(first[0], first[2]);
  log.back()->Text = "changed";
  log[1]->Text = "changed too";
  log.push_back(MakeLogItem("new", 30));
  const std::vector<LogItemPtr> second = cache.Copy(log);
  EXPECT_EQ(second[0], second[2]);
  EXPECT_NE(second[0], first[0]) << "the changed item is copied anew";
  EXPECT_EQ(second[0]->Text, "changed");
  log[1]->Text = "changed too";  // as it was at the second call
  const std::vector<LogItemPtr> third = cache.Copy(log);
  EXPECT_EQ(third[1], second[1]) << "an item unchanged since the previous call keeps its copy";
  EXPECT_EQ(third[3], second[3]);
}

// Saves after each scene in a row, written in the background while the log goes on changing:
// each file holds the log of the moment of its save.
TEST(DetachedLogCache, SuccessiveInstantSavesWriteTheLogOfTheirMoment) {
  TestSupport::TempFolder folder;
  SaveData data = TestSupport::MakeSave("line 0", 1);
  SaveManager store(folder.Path(), ADV::Manager::JsonSaveCodec(), SaveManager::Options{true});
  store.Initialize();
  for (int scene = 1; scene <= 4; ++scene) {
    ASSERT_TRUE(store.SaveInstantSaveData(&data).Ok());
    data.Log.back()->Text += " continued";
    ASSERT_TRUE(store.SaveInstantSaveData(&data).Ok());
    const std::vector<std::string> expected = Texts(data.Log);
    data.Log.back()->Text += " after the save";
    data.Log.push_back(MakeLogItem("line " + std::to_string(scene), 10 + scene));
    EXPECT_TRUE(store.Flush().empty());
    auto reopened = std::make_unique<SaveManager>(folder.Path(), ADV::Manager::JsonSaveCodec(), SaveManager::Options{});
    reopened->Initialize();
    ASSERT_TRUE(reopened->InstantSaveData);
    EXPECT_EQ(Texts(reopened->InstantSaveData->Log), expected) << "scene " << scene;
  }
}

}  // namespace

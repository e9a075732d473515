// A save that does not reach the disk is never reported as done: the caller gets the error,
// the trace records the write as failed (at once, or when a background write is found to
// have failed), and the log says so; and the notice of damaged files found at start is logged
// while staying with the store for the title screen.
#include "app/app_save_codec.h"
#include "app/file_save_store.h"
#include "app/headless/tracing_save_store.h"
#include "app/headless_runner.h"
#include "engine/core/log.h"
#include "persist/nrbf/nrbf_reader.h"
#include "persist/nrbf/nrbf_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

struct Traced {
  std::string what;
  int slot;
  std::string error;
};

class FailedSaveTest : public ::testing::TestWithParam<bool> {};

TEST_P(FailedSaveTest, IsTracedAsFailedAndNotAsDone) {
  const bool background = GetParam();
  TestSupport::TempFolder data;
  App::FileSaveStore store(data.Path(), App::AppSaveCodec(), SaveManager::Options{.backgroundWrites = background});
  std::vector<Traced> trace;
  App::TracingSaveStore traced(store, [&trace](const std::string& what, int slot, const std::string& error) {
    trace.push_back({what, slot, error});
  });
  fs::remove_all(data / "SaveData");  // the folder is gone: no write can succeed
  store.SaveDatas()[7] = SaveData{};
  Engine::Log::Capture log;
  const ADV::Manager::ISaveStore::Outcome outcome = traced.SaveFile(7);
  EXPECT_EQ(outcome.Ok(), background) << "a background write is only accepted when asked for";
  store.Manager().Flush();
  traced.Poll();
  ASSERT_FALSE(trace.empty());
  const Traced& last = trace.back();
  EXPECT_EQ(last.what, "slot");
  EXPECT_EQ(last.slot, 7);
  EXPECT_NE(last.error.find("SaveDatas.sav"), std::string::npos) << last.error;
  int done = 0;
  for (const Traced& t : trace) done += t.error.empty();
  EXPECT_EQ(done, background ? 1 : 0) << "asked for, in the background; never told as done when it failed";
  EXPECT_TRUE(log.Contains("the save in slot 7 was not written"));
}

INSTANTIATE_TEST_SUITE_P(Modes, FailedSaveTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "background" : "immediate"; });

TEST(SaveStoreNotice, DamagedFilesAtStartAreLoggedAsAnErrorAndKeptForTheTitle) {
  TestSupport::TempFolder data;
  data.Write("SaveData/Global.sav", "not a record");
  std::vector<std::string> errors;
  const Engine::Log::Sink previous = Engine::Log::SetSink([&errors](const Engine::Log::Entry& entry) {
    if (entry.level == Engine::Log::Level::Error) errors.emplace_back(entry.message);
  });
  App::FileSaveStore store(data.Path(), App::AppSaveCodec());
  Engine::Log::SetSink(previous);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("could not be read"), std::string::npos) << errors[0];
  EXPECT_EQ(store.Manager().TakeDamageNotice(), errors[0]) << "the title screen reads the same record";
}

std::string DotNetSlotFile() {
  std::ifstream in(fs::path(ADVPLAY_SOURCE_DIR) / "tests/persist/fixtures/nrbf/SaveDatas.sav", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The .NET formatter's slot file, its classes named and nested as the game's own: all three
// slots load and nothing is set aside.
TEST(SaveStoreNotice, TheDotNetFormattersSlotFileLoadsWhole) {
  TestSupport::TempFolder data;
  data.Write("SaveData/SaveDatas.sav", DotNetSlotFile());
  Engine::Log::Capture log;
  App::FileSaveStore store(data.Path(), App::AppSaveCodec());
  EXPECT_EQ(store.SaveDatas().size(), 3u);
  EXPECT_TRUE(store.Manager().SetAsideFiles().empty());
  EXPECT_EQ(store.Manager().TakeDamageNotice(), "");
}

// The same file with slot 7's flags turned into a string: slots 0 and 3 load, and the notice
// for the title screen names slot 7.
TEST(SaveStoreNotice, ASlotThatCannotBeReadIsNamedInTheNotice) {
  const std::string golden = DotNetSlotFile();
  auto graph = ADV::Nrbf::Read(std::span(reinterpret_cast<const std::uint8_t*>(golden.data()), golden.size())).graph;
  ASSERT_TRUE(graph);
  const auto pairs = graph->ValuesOf(graph->ObjectOf(graph->ValuesOf(graph->ObjectOf(graph->root))[3]));
  for (const ADV::Nrbf::Value& pair : pairs) {
    const auto members = graph->ValuesOf(graph->ObjectOf(pair));
    if (members[0].AsInt32() != 7) continue;
    const ADV::Nrbf::Object& save = graph->ObjectOf(members[1]);
    graph->ValuesOf(save)[static_cast<std::size_t>(graph->ClassOf(save).MemberIndex("lflg"))] =
        graph->AddString("damaged");
  }
  const std::vector<std::uint8_t> damaged = ADV::Nrbf::Write(*graph);
  TestSupport::TempFolder data;
  data.Write("SaveData/SaveDatas.sav", std::string(damaged.begin(), damaged.end()));
  App::FileSaveStore store(data.Path(), App::AppSaveCodec());
  EXPECT_EQ(store.SaveDatas().size(), 2u);
  EXPECT_EQ(store.SaveDatas().count(7), 0u);
  EXPECT_EQ(store.Manager().SetAsideFiles().size(), 1u);
  const std::string notice = store.Manager().TakeDamageNotice();
  EXPECT_NE(notice.find("The save in slot 7 was lost"), std::string::npos) << notice;
}

// The whole run: a slot saved from the input file into a data folder whose save folder is a
// file. The run goes on, and the failure is in the log by the time it ends.
TEST(SaveStoreRun, ASlotSaveThatCannotBeWrittenIsLogged) {
  TestSupport::TempFolder temp;
  temp.Write("data/SaveData", "a file where the save folder belongs");
  temp.Write("input.txt", "100 save 7\n");
  App::RunnerOptions options;
  options.gameDir = (fs::path(ADVPLAY_SOURCE_DIR) / "tests/fixtures/sample_game").string();
  options.dataDir = (temp / "data").string();
  options.inputFile = (temp / "input.txt").string();
  options.headless = true;
  options.frames = 200;
  options.arguments = {"advplay"};
  std::ostringstream out, err;
  Engine::Log::Capture log;
  EXPECT_EQ(App::HeadlessRunner::Run(options, out, err), 0) << err.str();
  EXPECT_TRUE(log.Contains("the save in slot 7 was not written"));
}

}  // namespace

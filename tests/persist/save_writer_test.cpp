// The background writer: jobs reach the disk in order, and a job still waiting when a newer one
// for the same file arrives is dropped at once with its data, never written.
#include "persist/save_writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <memory>
#include <sstream>
#include <string>

#include "support/temp_folder.h"

namespace ADV::Manager {
namespace {

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

SaveWriter::Job TextJob(const std::filesystem::path& path, std::string text) {
  return {path, false, [text = std::move(text)] { return SaveWriter::Produced{Engine::Bytes(text.begin(), text.end()), ""}; },
          "instant", -1};
}

// The writer is held inside a first job until `release` is set, so the jobs after it wait.
class SaveWriterTest : public ::testing::Test {
 protected:
  void HoldTheWriter() {
    std::promise<void> started;
    std::future<void> running = started.get_future();
    SaveWriter::Job gate{folder_ / "gate", false,
                         [&started, released = release_.get_future().share()] {
                           started.set_value();
                           released.wait();
                           return SaveWriter::Produced{};
                         },
                         "global", -1};
    writer_.Submit(std::move(gate));
    running.wait();
  }

  TestSupport::TempFolder folder_;
  std::promise<void> release_;
  SaveWriter writer_{SaveWriter::Mode::Background};
};

TEST_F(SaveWriterTest, AWaitingJobForTheSameFileGoesWithItsDataWhenANewerOneComes) {
  HoldTheWriter();
  auto data = std::make_shared<std::string>("the older log");
  const std::weak_ptr<std::string> watched = data;
  bool olderRan = false;
  writer_.Submit({folder_ / "InstantSaveData.sav", false,
                  [data = std::move(data), &olderRan] {
                    olderRan = true;
                    return SaveWriter::Produced{Engine::Bytes(data->begin(), data->end()), ""};
                  },
                  "instant", -1});
  writer_.Submit(TextJob(folder_ / "Global.sav", "global"));
  EXPECT_FALSE(watched.expired());
  writer_.Submit(TextJob(folder_ / "InstantSaveData.sav", "the newer log"));
  EXPECT_TRUE(watched.expired());  // dropped here, while the writer is still held
  release_.set_value();
  EXPECT_TRUE(writer_.Flush().empty());
  EXPECT_FALSE(olderRan);
  EXPECT_EQ(ReadText(folder_ / "InstantSaveData.sav"), "the newer log");
  EXPECT_EQ(ReadText(folder_ / "Global.sav"), "global");
}

TEST_F(SaveWriterTest, JobsForOtherFilesAllReachTheDisk) {
  HoldTheWriter();
  for (int i = 0; i < 3; ++i) writer_.Submit(TextJob(folder_ / ("slot" + std::to_string(i)), std::to_string(i)));
  release_.set_value();
  EXPECT_TRUE(writer_.Flush().empty());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadText(folder_ / ("slot" + std::to_string(i))), std::to_string(i));
}

}  // namespace
}  // namespace ADV::Manager

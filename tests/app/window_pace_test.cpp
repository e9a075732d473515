// Skipping through changes of scene in a real window (run under Xvfb), on a stepped clock: the
// window is shown at most once a display frame however many logical frames and screen captures
// that frame holds, and the logical frames are those of a headless run.
#include "app/headless_runner.h"
#include "engine/loop/fake_time_source.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class WindowPace : public testing::Test {
 protected:
  WindowPace() : temp_(fs::temp_directory_path() / ("advplay_window_pace_" + std::to_string(::getpid()))) {
    fs::remove_all(temp_);
    fs::create_directories(temp_);
    // Skip mode from the first frame, unread lines included.
    std::ofstream(temp_ / "input.txt") << "1 menu Skip\n";
    options_.arguments = {"advplay"};
    options_.gameDir = (fs::path(ADVPLAY_SOURCE_DIR) / "tests/app/fixtures/effects").string();
    options_.script = "scenes";
    options_.inputFile = (temp_ / "input.txt").string();
    options_.untilEnd = true;
  }
  ~WindowPace() override { fs::remove_all(temp_); }

  // The commands and the end of a run, as its trace has them (frame numbers included).
  std::vector<std::string> Play(const std::string& name) {
    const fs::path data = temp_ / (name + "-data");
    fs::create_directories(data);
    std::ofstream(data / "settings.txt") << "SkipType = \"All\"\n";
    options_.dataDir = data.string();
    options_.traceFile = (temp_ / (name + ".jsonl")).string();
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(App::HeadlessRunner::Run(options_, out, err), 0) << name << ": " << err.str();
    std::vector<std::string> events;
    std::ifstream in(options_.traceFile);
    for (std::string line; std::getline(in, line);) {
      if (line.find("\"ev\":\"cmd\"") != std::string::npos || line.find("\"ev\":\"end\"") != std::string::npos) {
        events.push_back(line);
      }
    }
    return events;
  }

  fs::path temp_;
  App::RunnerOptions options_;
};

TEST_F(WindowPace, SkippingShowsTheWindowAtMostOncePerDisplayFrameAndKeepsTheFrames) {
  options_.headless = true;
  const std::vector<std::string> headless = Play("headless");
  ASSERT_FALSE(headless.empty());
  ASSERT_NE(headless.back().find("\"ev\":\"end\""), std::string::npos) << "the headless run ends by itself";
  std::size_t scenes = 0;
  for (const std::string& e : headless) scenes += e.find("\"action\":\"scene\"") != std::string::npos;
  ASSERT_EQ(scenes, 3u);

  // Logical frames that cost nothing (a whole scene change fits in one display frame), and
  // frames that cost a little, so that skipping spreads over several display frames.
  for (const double costPerReading : {0.0, 5e-4}) {
    SCOPED_TRACE("clock step per reading " + std::to_string(costPerReading));
    Engine::FakeTimeSource clock(costPerReading);
    std::string pace;  // 'P' for each present asked of the window, '|' for each display frame's end
    options_.headless = false;
    options_.pacing.clock = &clock;
    options_.pacing.sleep = [&clock, &pace](double seconds) {
      clock.Advance(seconds);
      pace += '|';
    };
    options_.pacing.presented = [&pace] { pace += 'P'; };
    EXPECT_EQ(Play("window"), headless) << "the windowed run's commands and end are at other frames than headless";
    EXPECT_NE(pace.find('P'), std::string::npos) << "the window was never presented";
    EXPECT_EQ(pace.find("PP"), std::string::npos) << "presented twice in one display frame: " << pace;
  }
}

}  // namespace

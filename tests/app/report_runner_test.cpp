// The runner with --report and --answers on a small game of two choices: the report agrees
// with the trace, its pictures are real screenshots of the chosen moments, an earlier report
// in the folder is replaced without touching other files, and answers that are not offered
// fall back to the first. Also what the window test relies on: the answer buttons' places in
// the state dump, and `return` lines in the trace.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/headless_runner.h"
#include "engine/core/log.h"
#include "engine/image/image_decoder.h"
#include "support/pin_gl_driver.h"
#include "support/screenshot_pixels.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Each test gets its own temporary folder and a set of options that plays the game to its end by
// itself. Tests change only the options they are about, then call `Run`, and read the results back
// from the files it wrote.
class ReportRunner : public testing::Test {
 protected:
  static void SetUpTestSuite() { TestSupport::PinGlDriver(); }

  ReportRunner() {
    options_.gameDir = ADVPLAY_SOURCE_DIR "/tests/fixtures/paths_game";
    options_.dataDir = (temp_ / "data").string();
    options_.headless = true;
    options_.autoPlay = true;
    // With `untilEnd` a game still going at frame 5000 fails the run, so a status of 0 also shows
    // that the script reached its end.
    options_.untilEnd = true;
    options_.frames = 5000;
    options_.traceFile = (temp_ / "trace.jsonl").string();
    options_.arguments = {"advplay"};
  }

  // Starts every run from the same state, so a test may call it twice. Old output is cleared so
  // that checks see the last run alone, and the data folder goes so that no saves carry over. The
  // trace and report folders are left alone.
  int Run() {
    out_.str("");
    err_.str("");
    fs::remove_all(temp_ / "data");
    return App::HeadlessRunner::Run(options_, out_, err_);
  }
  // Returns the trace events of one type in the order they were written, which lets tests use
  // `front()` and `back()` as first and last.
  std::vector<Json> Events(std::string_view ev) const {
    std::vector<Json> events;
    std::ifstream in(temp_ / "trace.jsonl");
    for (std::string line; std::getline(in, line);) {
      Json event = Json::parse(line);
      if (event["ev"] == ev) events.push_back(std::move(event));
    }
    return events;
  }
  Json ReadJson(const fs::path& path) const { return Json::parse(std::ifstream(path)); }

  TestSupport::TempFolder temp_;
  App::RunnerOptions options_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(ReportRunner, TheReportAgreesWithTheTraceAndPicturesTheChoices) {
  // Answers are indexes from 0, one for each choice in the order the game offers them.
  options_.answers = {1, 2};
  options_.reportDir = (temp_ / "report").string();
  ASSERT_EQ(Run(), 0) << err_.str();
  const Json report = ReadJson(temp_ / "report/report.json");
  EXPECT_TRUE(report["ended"]);
  EXPECT_EQ(report["messages"]["count"], Events("msg").size());
  EXPECT_EQ(report["frames"], Events("end").back()["frame"]);
  ASSERT_EQ(report["choices"].size(), 2u);
  EXPECT_EQ(report["choices"][0]["label"], "左");
  EXPECT_EQ(report["choices"][1]["label"], "中");
  const Json& t = report["timings"];
  EXPECT_GT(t["firstDrawnFrameMs"].get<double>(), 0);
  EXPECT_GE(t["firstMessageMs"].get<double>(), t["firstDrawnFrameMs"].get<double>());
  EXPECT_GT(t["fadeFrames"].get<int>(), 20) << "the opening fade-in alone is half a second";
  EXPECT_GT(t["peakRssKb"].get<long>(), 0);

  // Two choices are too few key moments: two messages join them.
  ASSERT_EQ(report["pictures"].size(), 4u) << report.dump(2);
  // Counts the choice pictures seen so far and serves as the index into the report's choices. This
  // works only while pictures and choices are listed in the same order.
  int choices = 0;
  for (const Json& picture : report["pictures"]) {
    const fs::path file = temp_ / "report" / picture["file"].get<std::string>();
    const Engine::DecodeResult png = Engine::TryDecodeImage(TestSupport::ReadBytes(file), "picture");
    EXPECT_EQ(png.image.width, 1280) << file;
    EXPECT_EQ(png.image.height, 720) << file;
    if (picture["moment"] == "choice") {
      EXPECT_EQ(picture["frame"], report["choices"][choices++]["frame"]);
    }
  }
  EXPECT_EQ(choices, 2);
  EXPECT_NE(out_.str().find("report.txt"), std::string::npos) << "the run says where the report is";
  EXPECT_TRUE(fs::exists(temp_ / "report/report.txt"));
}

TEST_F(ReportRunner, AnEarlierReportIsReplacedAndOtherFilesStay) {
  // The folder starts with a numbered picture and a `.frame-` picture, both of which the run has
  // to clear, and a file of the user's that it must keep.
  const fs::path folder = temp_.MakeFolder("report");
  temp_.Write("report/07-scene.png", "old");
  temp_.Write("report/.frame-12.png", "old");
  temp_.Write("report/notes.md", "mine");
  options_.reportDir = folder.string();
  ASSERT_EQ(Run(), 0) << err_.str();
  EXPECT_FALSE(fs::exists(folder / "07-scene.png"));
  EXPECT_FALSE(fs::exists(folder / ".frame-12.png"));
  EXPECT_TRUE(fs::exists(folder / "notes.md"));
  // The run makes `.frame-` files of its own, so the whole folder is searched and not just the
  // name planted above.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".frame-")) << "a picture not chosen stays behind";
  }
}

TEST_F(ReportRunner, AFolderThatCannotBeMadeIsOneLineAndStatusTwo) {
  // A plain file already has the name, so no folder can be made there.
  options_.reportDir = temp_.Write("taken", "a file, not a folder").string();
  EXPECT_EQ(Run(), 2);
  const std::string err = err_.str();
  EXPECT_NE(err.find("cannot make the report folder"), std::string::npos) << err;
  // One newline means one line of error text, with nothing added after it.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST_F(ReportRunner, AnAnswerNotOfferedFallsBackToTheFirst) {
  options_.answers = {5};
  // The capture has to exist before the run, or the warning would be logged unseen.
  Engine::Log::Capture log;
  ASSERT_EQ(Run(), 0) << err_.str();
  const std::vector<Json> choices = Events("choice");
  // One choice leaves two trace events, so this path through the game meets a single choice. The
  // second event is the one that carries the answer.
  ASSERT_EQ(choices.size(), 2u) << "offered and taken";
  EXPECT_EQ(choices[1]["answer"], 0);
  EXPECT_TRUE(log.Contains("choice 1 offers no answer 5: answer 0 is taken"));
}

TEST_F(ReportRunner, ReturnLinesAreTracedAsCommands) {
  options_.answers = {1};
  ASSERT_EQ(Run(), 0) << err_.str();
  bool returned = false;
  // The results are joined with `|=` because one matching command anywhere in the trace is enough.
  for (const Json& cmd : Events("cmd")) returned |= cmd["script"] == "sub" && cmd["line"] == 4 && cmd["action"] == "return";
  EXPECT_TRUE(returned);
}

// Two runs are needed: the first finds the frame at which the choice appears, the second stops on
// that frame so that the dump catches the choice still open. It works because both runs start
// alike and reach the choice on the same frame.
TEST_F(ReportRunner, TheDumpPlacesTheAnswerButtonsOnTheStage) {
  ASSERT_EQ(Run(), 0) << err_.str();
  const std::int64_t offered = Events("choice").front()["frame"];
  // Stopping in the middle of the game would count as a failure if the run still had to reach the
  // end.
  options_.untilEnd = false;
  options_.frames = offered;
  options_.dumpFile = (temp_ / "dump.json").string();
  // Drawn, as in a window: the buttons are laid out by the layout's own transforms.
  options_.screenshots = {std::to_string(offered) + ":" + (temp_ / "shot.png").string()};
  ASSERT_EQ(Run(), 0) << err_.str();
  const Json choice = ReadJson(temp_ / "dump.json")["choice"];
  ASSERT_TRUE(choice["open"]);
  ASSERT_EQ(choice["buttons"].size(), 2u) << choice.dump();
  // A box is left, top, width and height, in that order, on a stage 1280 wide.
  for (const Json& box : choice["buttons"]) {
    EXPECT_GT(box[2].get<float>(), 0);
    EXPECT_GT(box[3].get<float>(), 0);
    EXPECT_GE(box[0].get<float>(), 0);
    EXPECT_LE(box[0].get<float>() + box[2].get<float>(), 1280);
  }
  // The bottom of the first button may pass the top of the second by less than one pixel, which
  // leaves room for rounding.
  EXPECT_LT(choice["buttons"][0][1].get<float>() + choice["buttons"][0][3].get<float>(),
            choice["buttons"][1][1].get<float>() + 1)
      << "the first answer is above the second, and they do not overlap";
}

}  // namespace

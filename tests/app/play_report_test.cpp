// The play report's two forms: figures that were never measured must read as such (not as
// zero), a choice left open has no answer to show, and narration is named as narration.
#include "app/play_report.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

class PlayReportForms : public testing::Test {
 protected:
  // Loop time and wall time differ so that a mix-up shows: 600 frames in 1000 ms of loop give 600
  // frames per second, while 1500 ms of wall time would give 400.
  PlayReportForms() {
    report_.game = "game";
    report_.title = "春の終わり";
    report_.ended = true;
    report_.frames = 600;
    report_.wallMs = 1500;
    report_.loopMs = 1000;
    report_.firstDrawnFrameMs = 120;
    report_.firstMessageMs = 400;
    report_.firstMessageFrame = 90;
    report_.fadeFrames = 60;
    report_.fadeMs = 150;
    report_.messages = 3;
    report_.speakers = {{"", 1}, {"澪", 2}};
    // Each choice holds its frame, the answers offered and the index of the one taken, counted
    // from 0. The -1 marks a choice still open.
    report_.choices = {{200, {"はい", "いいえ"}, 1}, {500, {"北", "南"}, -1}};
  }
  App::PlayReport report_;
};

TEST_F(PlayReportForms, JsonHoldsTheFiguresAndTheAnswersTaken) {
  const Json json = report_.ToJson();
  EXPECT_EQ(json["timings"]["framesPerSecond"], 600.0);
  // 400 ms to the first message less 150 ms spent in fades leaves 250.
  EXPECT_EQ(json["timings"]["firstMessageWithoutFadesMs"], 250.0);
  // Game time follows the frame count and not the clock: 600 frames at 60 a second are 10 seconds.
  EXPECT_EQ(json["gameSeconds"], 10.0);
  EXPECT_EQ(json["choices"][0]["label"], "いいえ");
  EXPECT_FALSE(json["choices"][1].contains("label")) << "no answer was taken";
  EXPECT_EQ(json["messages"]["bySpeaker"]["澪"], 2);
}

TEST_F(PlayReportForms, TextNamesNarrationAndTheOpenChoice) {
  const std::string text = report_.ToText();
  EXPECT_NE(text.find("Messages shown: 3 (narration 1, 澪 2)"), std::string::npos) << text;
  EXPECT_NE(text.find("はい / いいえ  -> いいえ (answer 1)"), std::string::npos) << text;
  EXPECT_NE(text.find("北 / 南  -> none"), std::string::npos) << text;
  EXPECT_NE(text.find("(frame 90; 150 ms of it in 60 fade frames, 250 ms without them)"), std::string::npos) << text;
}

TEST_F(PlayReportForms, FiguresNeverMeasuredReadAsMissing) {
  // -1 stands for a time never measured, 0 for a loop that took no time.
  report_.firstDrawnFrameMs = -1;
  report_.firstMessageMs = -1;
  report_.loopMs = 0;
  const std::string text = report_.ToText();
  EXPECT_NE(text.find("First drawn frame: - after"), std::string::npos) << text;
  EXPECT_NE(text.find("First message fully shown: -\n"), std::string::npos) << text;
  const Json json = report_.ToJson();
  // The fixture's 150 ms of fades must not be taken off a missing time: the result stays -1 and
  // does not become -151.
  EXPECT_EQ(json["timings"]["firstMessageWithoutFadesMs"], -1.0);
  EXPECT_EQ(json["timings"]["framesPerSecond"], 0.0) << "no loop time: no rate, and no division by zero";
}

}  // namespace

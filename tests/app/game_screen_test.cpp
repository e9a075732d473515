// The demo game's drawn game screen in headless runs: the real message text, name plate,
// window fades, repeat button and answer buttons, checked on the trace and the state dump.
#include <gtest/gtest.h>

#include "engine/core/date_time.h"
#include "engine/ui/image.h"
#include "engine/ui/node.h"
#include "engine/ui/screen.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "scenario_support.h"
#include "stage/bustshot_manager.h"
#include "text_sound/choose_controller.h"

namespace {

using ScenarioTest::Json;
using ScenarioTest::StartOnScreen;

constexpr std::int64_t kFrames = 3000;

std::string Shown(const ScenarioTest::Run& run) { return run.Dump()["message"]["text"]; }

TEST(GameScreen, FirstTapCompletesTheRevealAndTheSecondAdvances) {
  auto run = StartOnScreen("screen_text", "60 tap 640 360\n70 tap 640 360\n");
  run->game->RunFrames(59);
  ASSERT_EQ(Shown(*run), "改札の前で、ずっと待ってたんだよ。来ないかと思った。");
  EXPECT_FALSE(run->Dump()["message"]["complete"]) << "a long line is still being revealed";
  run->game->RunFrames(5);
  EXPECT_TRUE(run->Dump()["message"]["complete"]);
  EXPECT_EQ(Shown(*run), "改札の前で、ずっと待ってたんだよ。来ないかと思った。") << "the first tap only completed it";
  run->game->RunFrames(30);
  EXPECT_EQ(Shown(*run), "二つ目の台詞。");
  EXPECT_EQ(run->Dump()["message"]["name"], "") << "a line without a name fades the plate out";
}

TEST(GameScreen, NameRubyAndColourOfTheFirstLine) {
  auto run = StartOnScreen("screen_text");
  run->game->RunFrames(200);
  const Json message = run->Dump()["message"];
  EXPECT_EQ(message["name"], "澪");
  EXPECT_EQ(message["ruby"], Json::array({Json::array({"改札", "かいさつ"})}));
  EXPECT_TRUE(message["complete"]);
  EXPECT_TRUE(message["clickWait"]) << "a finished line that waits shows the mark";
  const ADV::Manager::MessageController& text = run->game->View()->Message();
  EXPECT_EQ(text.VisibleText().Value().rfind("<color=#ff6080>改札</color>の前で", 0), 0u) << "complete: the tags as written";
  // While it reveals, the coloured letters keep their colour at each alpha step.
  bool fading = false, settled = false;
  for (const auto& step : text.DisplayTexts()) {
    fading |= step.Text.find("<color=#ff6080C0>札</color>") != std::string::npos;
    settled |= step.Text.rfind("<color=#ff6080>改</color><color=#ff6080C0>札</color>", 0) == 0;
  }
  EXPECT_TRUE(fading);
  EXPECT_TRUE(settled);
}

TEST(GameScreen, TapOnAHiddenWindowOnlyShowsIt) {
  auto run = StartOnScreen("screen_text", "100 menu Hide\n130 tap 640 360\n160 tap 640 360\n");
  run->game->RunFrames(129);
  EXPECT_FALSE(run->Dump()["message"]["windowShown"]);
  run->game->RunFrames(20);
  EXPECT_TRUE(run->Dump()["message"]["windowShown"]);
  EXPECT_EQ(run->Dump()["message"]["name"], "澪") << "the tap that showed the window did not advance";
  run->game->RunFrames(40);
  EXPECT_EQ(Shown(*run), "二つ目の台詞。");
}

// `@DisableWindowEx SPEED:500` fades the window out over half a second before the script goes
// on; skipping, it takes no time.
TEST(GameScreen, DisableWindowTakesItsSpeed) {
  for (const bool skipping : {false, true}) {
    auto run = StartOnScreen("window_commands", "", [](auto& options) { options.autoPlay = true; });
    if (skipping) run->game->HoldSkip(true);
    ASSERT_TRUE(run->game->RunUntilEnd(kFrames));
    const std::int64_t hidden = run->FrameOf("@DisableWindowEx");
    const std::int64_t next = run->FrameOf("lflg[1] = 1");
    if (skipping) {
      EXPECT_LE(next - hidden, 1);
    } else {
      // 30 frames of fade, the frame that finds it over, the frame the script goes on in.
      EXPECT_EQ(next - hidden, 32);
    }
    EXPECT_FALSE(run->Dump()["message"]["windowShown"]);
  }
}

// The player's hide: the window is gone at once, the hide's continuation comes after 0.2 s.
TEST(GameScreen, TemporaryHideVanishesAtOnce) {
  auto run = StartOnScreen("screen_text");
  run->game->RunFrames(100);
  std::int64_t continued = -1;
  run->game->Manager().HideWindowByUser([&] { continued = run->game->Frame(); });
  run->game->RunFrames(1);
  EXPECT_FALSE(run->game->Window().IsShowing());
  run->game->RunFrames(20);
  EXPECT_NEAR(static_cast<double>(continued), 101 + 12, 1);
  EXPECT_TRUE(run->game->View()->Window().isTemporaryHidden);
}

TEST(GameScreen, ContinuedTextGrowsOneTextAndOneLogEntry) {
  auto run = StartOnScreen("screen_text", "", [](auto& options) { options.autoPlay = true; });
  ASSERT_TRUE(run->game->RunUntilEnd(kFrames));
  const Json dump = run->Dump();
  std::vector<std::string> texts;
  for (const Json& entry : dump["log"]) texts.push_back(Engine::UI::RichText::Strip(entry["text"].get<std::string>()));
  const std::vector<std::string> expected{"改札の前で、ずっと待ってたんだよ。来ないかと思った。", "二つ目の台詞。",
                                          "三つ目続きの台詞。", "独り言すぐ続く台詞。", "最後の台詞。"};
  EXPECT_EQ(texts, expected);
}

// The log keeps the newest entries up to its limit; a continued run is one entry.
TEST(GameScreen, LogKeepsTheNewestEntriesUpToItsLimit) {
  auto run = StartOnScreen("screen_text", "", [](auto& options) {
    options.autoPlay = true;
    options.configuration.MaxLogItemCount = 3;
  });
  ASSERT_TRUE(run->game->RunUntilEnd(kFrames));
  const Json dump = run->Dump();
  std::vector<std::string> texts;
  for (const Json& entry : dump["log"]) texts.push_back(entry["text"]);
  EXPECT_EQ(texts, (std::vector<std::string>{"三つ目続きの台詞。", "独り言すぐ続く台詞。", "最後の台詞。"}));
}

TEST(GameScreen, ContinuedTextStaysOnScreenWhileTheNextPartReveals) {
  auto run = StartOnScreen("screen_text", "", [](auto& options) { options.autoPlay = true; });
  while (Shown(*run).find("三つ目") == std::string::npos && run->game->Frame() < kFrames) run->game->RunFrames(1);
  while (Shown(*run) == "三つ目" && run->game->Frame() < kFrames) run->game->RunFrames(1);
  EXPECT_EQ(Shown(*run), "三つ目続きの台詞。");
  const std::string& visible = run->game->View()->Message().VisibleText().Value();
  EXPECT_EQ(visible.rfind("三つ目", 0), 0u) << "the earlier part shows in full from the start: " << visible;
}

TEST(GameScreen, ReadTextIsDimmedWhenSeenAgain) {
  auto run = StartOnScreen("screen_read", "", [](auto& options) { options.autoPlay = true; });
  std::vector<float> greys;  // the text's colour as each line shows
  for (int i = 0; i < 2000 && !run->game->Ended(); ++i) {
    const std::size_t lines = run->Events("msg").size();
    run->game->RunFrames(1);
    if (run->Events("msg").size() > lines) {
      run->game->RunFrames(15);  // past the fade of the line before
      greys.push_back(run->game->View()->Message().VisibleText().Color().r);
    }
  }
  ASSERT_EQ(greys.size(), 3u);
  EXPECT_NEAR(greys[0], 0.54f, 1e-3);
  EXPECT_NEAR(greys[1], 0.3f, 1e-3) << "the same line the second time";
  EXPECT_NEAR(greys[2], 0.54f, 1e-3);
}

TEST(GameScreen, RepeatButtonShowsForVoicedLinesAndReplaysTheVoice) {
  auto run = StartOnScreen("screen_text", "200 tap 640 360\n");
  run->game->RunFrames(150);
  Engine::UI::Node* repeat = run->ui->screens.Find("ADV")->Find("Window/Repeat");
  ASSERT_NE(repeat, nullptr);
  EXPECT_FALSE(repeat->ActiveSelf()) << "the first line has no voice";
  run->game->Manager().CurrentVoiceFileName = {"mio_0001"};
  run->game->RunFrames(100);
  ASSERT_EQ(Shown(*run), "二つ目の台詞。");
  EXPECT_TRUE(repeat->ActiveSelf());
  run->game->View()->Window().OnTapRepeatButton();
  const std::vector<Json> sounds = run->Events("sound");
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(sounds.back()["channel"], "voice");
  EXPECT_EQ(sounds.back()["file"], "mio_0001");
}

TEST(GameScreen, InstantSaveIsWrittenByTheFirstLineAfterItIsArmed) {
  auto run = StartOnScreen("screen_text", "200 tap 640 360\n");
  run->game->RunFrames(150);
  EXPECT_FALSE(run->game->Saves().InstantSaveData());
  run->game->View()->Window().ArmInstantSave();
  run->game->RunFrames(100);
  ASSERT_TRUE(run->game->Saves().InstantSaveData());
  EXPECT_FALSE(run->game->View()->Window().IsSaveInstantSaveData);
  EXPECT_EQ(run->game->Saves().InstantSaveData()->Log.back()->Text, "二つ目の台詞。");
  EXPECT_GT(run->game->Saves().InstantSaveData()->SaveDateTime, Engine::DateTime::kUnixEpochTicks)
      << "the date is in ticks since 0001-01-01, not in Unix seconds";
}

TEST(GameScreen, NoInstantSaveDuringSceneReplay) {
  auto run = StartOnScreen("screen_text", "200 tap 640 360\n");
  run->game->RunFrames(150);
  run->game->View()->Window().ArmInstantSave();
  ADV::Manager::ADVManager::SceneReplayMode = true;
  run->game->RunFrames(100);
  ADV::Manager::ADVManager::SceneReplayMode = false;
  EXPECT_FALSE(run->game->Saves().InstantSaveData());
  EXPECT_TRUE(run->game->View()->Window().IsSaveInstantSaveData) << "still armed for the next line";
}

// The settings screen's switches: the frame and the plate take the transparency, the text the
// outline; neither touches the text's own colour.
TEST(GameScreen, TransparencyAndOutlineSettings) {
  auto run = StartOnScreen("screen_text");
  run->game->RunFrames(100);
  Engine::UI::Screen& screen = *run->ui->screens.Find("ADV");
  ADV::Manager::WindowManager& window = run->game->View()->Window();
  window.SetWindowTransparency(0.4f);
  EXPECT_FLOAT_EQ(screen.Find<Engine::UI::Image>("Window/Frame")->Color().a, 0.4f);
  EXPECT_FLOAT_EQ(screen.Find<Engine::UI::Image>("Window/Texts/Name/Plate")->Color().a, 0.4f);
  EXPECT_FLOAT_EQ(run->game->View()->Message().VisibleText().Color().a, 1.0f);
  window.SetOutline(false);
  EXPECT_FALSE(run->game->View()->Message().VisibleText().Outline());
  window.SetOutline(true);
  EXPECT_TRUE(run->game->View()->Message().VisibleText().Outline());
}

TEST(GameScreen, AnswerButtonsAreBuiltAndAnsweredByScriptedInput) {
  auto run = StartOnScreen("choices", "", [](auto& options) { options.autoPlay = false; });
  for (int i = 0; i < 600 && !run->Dump()["choice"]["open"].get<bool>(); ++i) {
    run->game->Schedule(App::InputScript::Parse(std::to_string(run->game->Frame() + 1) + " tap 640 360\n").events);
    run->game->RunFrames(20);
  }
  ASSERT_TRUE(run->Dump()["choice"]["open"]);
  run->game->RunFrames(30);
  EXPECT_EQ(run->Dump()["choice"]["answers"], Json::array({"左へ", "右へ", "まっすぐ"}));
  run->game->Schedule(App::InputScript::Parse(std::to_string(run->game->Frame() + 1) + " choose 1\n").events);
  run->game->RunFrames(5);
  EXPECT_FALSE(run->Dump()["choice"]["open"]);
  EXPECT_EQ(run->Dump()["lflg"]["1"], 1);
  EXPECT_EQ(run->Dump()["choices"], Json::array({1}));
}

// The input file's pointer takes the window's path: a `tap X Y` on an answer button presses
// it, as `click PATH` does, and each press is traced as a button event; a path that names no
// element stops the run at its line.
TEST(GameScreen, ScriptedTapsAndClicksPressTheButtonsUnderThem) {
  struct Case {
    const char* name;
    int answer;
    bool byPath;
  };
  for (const Case& c : {Case{"tap", 2, false}, Case{"click", 0, true}}) {
    SCOPED_TRACE(c.name);
    auto run = StartOnScreen("choices", "", [](auto& options) { options.autoPlay = false; });
    for (int i = 0; i < 600 && !run->Dump()["choice"]["open"].get<bool>(); ++i) {
      run->game->Schedule(App::InputScript::Parse(std::to_string(run->game->Frame() + 1) + " tap 10 10\n").events);
      run->game->RunFrames(20);
    }
    ASSERT_TRUE(run->Dump()["choice"]["open"]);
    run->game->RunFrames(30);
    const Engine::UI::Node* button = run->game->View()->Choices().Buttons()[c.answer]->GetNode();
    ASSERT_NE(button, nullptr);
    const std::string path = button->Path();  // the buttons go when the choice closes
    const Json box = run->Dump()["choice"]["buttons"][c.answer];
    const std::string at = std::to_string(box[0].get<float>() + box[2].get<float>() / 2) + " " +
                           std::to_string(box[1].get<float>() + box[3].get<float>() / 2);
    const std::string next = std::to_string(run->game->Frame() + 1);
    run->game->Schedule(App::InputScript::Parse(next + (c.byPath ? " click " + path : " tap " + at) + "\n").events);
    run->game->RunFrames(5);
    EXPECT_EQ(run->Dump()["choices"], Json::array({c.answer}));
    const auto pressed = run->Events("button");
    ASSERT_EQ(pressed.size(), 1u);
    EXPECT_EQ(pressed[0]["path"], path);
    EXPECT_TRUE(run->game->InputProblem().empty());
  }
  auto run = StartOnScreen("choices", "", [](auto& options) { options.autoPlay = false; });
  run->game->Schedule(App::InputScript::Parse("# first\n5 tap 10 10\n10 click ADV/Window/NoSuchButton\n20 tap 10 10\n").events,
                      "taps.txt");
  run->game->RunFrames(30);
  EXPECT_EQ(run->game->InputProblem(), "taps.txt:3: error: no UI element ADV/Window/NoSuchButton on the open screens");
  EXPECT_TRUE(run->game->HasQuit()) << "the run ends at the line it cannot play";
  EXPECT_EQ(run->Events("input").size(), 1u) << "nothing after the bad line is played";
}

// The player's skip at speed 1 over lines already read: one line a frame, every line logged.
TEST(GameScreen, SkipAtSpeedOnePassesAReadLineEachFrame) {
  constexpr int kLines = 1000;
  ScenarioTest::ResetInterpreterStatics();
  ScenarioTest::GameScreenUi ui;
  App::MemoryScriptResources resources;
  std::string script;
  std::vector<int> lines;
  for (int i = 1; i <= kLines; ++i) {
    script += "既読の台詞" + std::to_string(i) + "。\n";
    lines.push_back(i);
  }
  resources.Add("main", script);
  App::HeadlessGame::Options options;
  options.configuration.InitialScriptName = "main";
  options.ui = &ui.screens;
  App::HeadlessGame game(options, resources);
  ui.updates = ui.canvas.AttachTo(game.Loop());
  game.Saves().GlobalData().AlreadyReadDic["main"] = lines;
  while (game.Manager().Log.empty()) game.RunFrames(1);
  game.Manager().SetSkipMode(1, false);
  const std::int64_t start = game.Frame();
  while (game.Manager().Log.size() < static_cast<std::size_t>(kLines) && game.Frame() < start + 5 * kLines) {
    game.RunFrames(1);
  }
  EXPECT_EQ(game.Manager().Log.size(), static_cast<std::size_t>(kLines));
  EXPECT_NEAR(static_cast<double>(game.Frame() - start), kLines - 1, 2.0);
  EXPECT_EQ(game.Manager().Skip, 1) << "read lines never stop the skip";
}

// Background changes on the drawn screen: each waits two frames for its capture; `TIME:0`
// completes in that step, the default takes half a second more; a sub-action that does not
// change the picture still takes the capture-free path at once; a colour stands in for a
// picture that does not exist and is still counted as seen.
TEST(GameScreen, BackgroundChangesTakeTheirCaptureAndTheirTime) {
  auto run = StartOnScreen("screen_stage");
  run->game->RunFrames(200);
  const std::int64_t zero = run->FrameOf("lflg[1] = 1") - run->FrameOf("bg FILE:#FF0000");
  const std::int64_t half = run->FrameOf("lflg[2] = 1") - run->FrameOf("bg FILE:#00FF00");
  const std::int64_t rotate = run->FrameOf("lflg[3] = 1") - run->FrameOf("bg rotate");
  EXPECT_LE(zero, 3) << "two capture frames, no tween";
  EXPECT_GE(zero, 2);
  EXPECT_NEAR(static_cast<double>(half - zero), 30, 2) << "half a second more";
  EXPECT_LE(rotate, 1);
  EXPECT_EQ(run->Dump()["stage"]["background"], "bg_station_dusk");
  const auto& seen = run->game->Saves().GlobalData().AlreadySawCGList;
  EXPECT_NE(std::find(seen.begin(), seen.end(), "#00FF00"), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), "bg_station_dusk"), seen.end());
}

// A scene change arms the instant save: the first line after it writes it.
TEST(GameScreen, SceneArmsTheInstantSave) {
  auto run = StartOnScreen("screen_stage");
  run->game->RunFrames(200);
  ASSERT_EQ(Shown(*run), "最初の台詞。");
  ASSERT_TRUE(run->game->Saves().InstantSaveData());
  EXPECT_EQ(run->game->Saves().InstantSaveData()->Log.back()->Text, "最初の台詞。");
}

// Deferred sprite changes: the next message starts them; `execute` starts the rest together and
// waits for the longest; a tap finishes the last movement at once.
TEST(GameScreen, DeferredSpritesExecuteAndTheTapThatFinishesAMove) {
  auto run = StartOnScreen("screen_sprites");
  ADV::Stage::BustshotManager* sprites = run->game->Bustshots();
  ASSERT_NE(sprites, nullptr);
  run->game->RunFrames(31);
  EXPECT_FALSE(sprites->GetBustshot(1)->IsVisible()) << "deferred: nothing yet";
  while (run->Events("msg").empty() && run->game->Frame() < kFrames) run->game->RunFrames(1);
  run->game->RunFrames(2);
  EXPECT_TRUE(sprites->GetBustshot(1)->IsVisible()) << "the message started the deferred show";
  // The tap that moves past the first line, once its show has ended.
  run->game->Schedule(App::InputScript::Parse(std::to_string(run->game->Frame() + 80) + " tap 640 300\n").events);
  while (run->FrameOf("lflg[1] = 1") < 0 && run->game->Frame() < kFrames) run->game->RunFrames(1);
  const std::int64_t waited = run->FrameOf("lflg[1] = 1") - run->FrameOf("execute");
  EXPECT_NEAR(static_cast<double>(waited), 60, 3) << "execute waits for the longest of its shows";
  EXPECT_TRUE(sprites->GetBustshot(2)->IsVisible());
  EXPECT_TRUE(sprites->GetBustshot(3)->IsVisible());
  run->game->RunFrames(10);
  ASSERT_TRUE(run->game->Manager().Services().stage->MovingByLastEvent()) << "the two-second move runs";
  const int before = sprites->GetBustshot(1)->GetPositionX();
  run->game->Clicks().OnPointerClick();
  run->game->RunFrames(1);
  EXPECT_FALSE(run->game->Manager().Services().stage->MovingByLastEvent());
  EXPECT_EQ(sprites->GetBustshot(1)->GetPositionX(), 100) << "from " << before << ", at its end at once";
  const Json shown = run->Dump()["stage"]["sprites"];
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], (Json{{"set", "bustshot"}, {"number", 1}, {"layers", {"chara_aoi_body", "", ""}}, {"x", 100},
                            {"y", 0}, {"depth", 0}, {"alpha", 1.0}, {"order", 0}}));
}

}  // namespace

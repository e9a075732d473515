// Scenario scripts run in a headless game, checked on the trace and the state dump.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "scenario_support.h"

namespace {

using ScenarioTest::Json;
using ScenarioTest::Start;

constexpr std::int64_t kFrames = 3000;

struct FinalState {
  const char* name;
  const char* folder;
  Json lflg;
  Json lwrk;
};

class ScenarioFinalState : public testing::TestWithParam<FinalState> {};

// Scripts that run to their end on their own; the flags tell which lines ran.
TEST_P(ScenarioFinalState, FlagsTellWhichLinesRan) {
  const FinalState& c = GetParam();
  auto run = Start(c.folder, [](auto& options) { options.characterFlagNumbers = {10, 3}; });
  ASSERT_TRUE(run->game->RunUntilEnd(kFrames));
  const Json dump = run->Dump();
  EXPECT_EQ(dump["lflg"], c.lflg);
  EXPECT_EQ(dump["lwrk"], c.lwrk);
  EXPECT_TRUE(dump["callStack"].empty());
  EXPECT_EQ(run->Events("end").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Flow, ScenarioFinalState,
    testing::Values(
        // The caller's header runs again after the return; the label skips lflg[8]; the
        // outermost `return` ends the scenario before lflg[9].
        FinalState{"CallReturn", "call_return", {{"1", 1}, {"2", 1}}, {{"0", 2}, {"2", 1}}},
        FinalState{"CalledScriptEndsWithoutReturn", "ends_with_frame", {{"1", 1}, {"2", 1}},
                   Json::object()},
        FinalState{"JumpToMissingLabelEndsTheScript", "missing_label", {{"1", 1}},
                   Json::object()},
        // lwrk[3] stands behind an arithmetic condition, which counts as false.
        FinalState{"NestedIfElseEndif", "nested_if", {{"1", 1}},
                   {{"0", 2}, {"1", 3}, {"2", 4}, {"4", 5}}},
        // `lflg[7] = soon` has no value and leaves the flag alone.
        FinalState{"FormulasAndValues", "formulas", {{"5", 0}, {"6", 7}},
                   {{"1", 14}, {"2", 3}, {"3", 5}, {"4", 28}, {"5", 1}, {"6", 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Scenario, WindowCommandsHideTheWindowAndRegisterRuby) {
  auto run = Start("window_commands", [](auto& options) { options.autoPlay = true; });
  ASSERT_TRUE(run->game->RunUntilEnd(kFrames));
  const Json message = run->Dump()["message"];
  EXPECT_FALSE(message["windowShown"]);
  EXPECT_EQ(message["ruby"], Json::array({Json::array({"澪", "みお"})}));
}

TEST(Scenario, CallKeepsImportsPerScriptAndTheTitle) {
  auto run = Start("call_return");
  ASSERT_TRUE(run->game->RunUntilEnd(kFrames));
  int imports = 0;
  for (const Json& e : run->Events("cmd")) imports += e["action"] == "!import";
  EXPECT_EQ(imports, 2) << "the header runs at the start and again after the return";
  EXPECT_EQ(run->resources.CurrentImports(), App::MemoryScriptResources::Imports{"ch"});
  const Json dump = run->Dump();
  EXPECT_EQ(dump["scenario"]["title"], "呼び出し");
  EXPECT_EQ(dump["scenario"]["name"], "main");
  EXPECT_EQ(dump["script"], "main");
}

TEST(Scenario, GlobalValuesAndTheCharacterAppearance) {
  auto run = Start("formulas", [](auto& options) { options.characterFlagNumbers = {10, 3}; });
  ASSERT_TRUE(run->game->RunUntilEnd(kFrames));
  const Json dump = run->Dump();
  EXPECT_EQ(dump["gwrk"], (Json{{"0", 5}}));
  EXPECT_EQ(dump["gflg"], (Json{{"3", 1}}));
  EXPECT_EQ(dump["appearedCharacters"], (Json{{"1", true}})) << "flag 3 is character 1's";
  EXPECT_EQ(run->game->Saves().GlobalWrites(), 1) << "gflg writes at once, gwrk does not";
}

TEST(Scenario, UnsupportedConditionIsLoggedWithScriptAndLine) {
  Engine::Log::Capture log;
  auto run = Start("nested_if");
  ASSERT_TRUE(run->game->RunUntilEnd(kFrames));
  EXPECT_TRUE(log.Contains("main:19: error: `")) << "located at the script and line";
  EXPECT_TRUE(log.Contains("Arithmetic"));
}

TEST(Scenario, WaitsAndPauseInNormalPlay) {
  // Taps: one for `wait TIME:-1`, one ignored by `wait CLICK:FALSE`, one for `pause`.
  auto run = Start("waits", {}, "300 tap 640 360\n301 tap 640 360\n400 tap 640 360\n");
  ASSERT_TRUE(run->game->RunUntilEnd(kFrames));
  const std::int64_t first = run->FrameOf("lflg[1]");
  const std::int64_t second = run->FrameOf("lflg[2]");
  EXPECT_GE(second - first, 60) << "a one-second wait";
  EXPECT_LE(second - first, 62);
  EXPECT_GE(run->FrameOf("lflg[3]"), 300) << "waits for the tap";
  EXPECT_LE(run->FrameOf("lflg[3]"), 302);
  const std::int64_t fourth = run->FrameOf("lflg[4]") - run->FrameOf("lflg[3]");
  EXPECT_GE(fourth, 30) << "the tap at 301 does not end a wait that takes no taps";
  EXPECT_LE(fourth, 32);
  EXPECT_GE(run->FrameOf("lflg[5]"), 400) << "pause waits for the tap at 400";
}

TEST(Scenario, ResumeWithoutSceneLineRebuildsFromTheFirstLine) {
  auto run = Start("resume", [](auto& options) { options.configuration.InitialScriptLine = 10; },
                   "60 tap 1 1\n");
  run->game->RunFrames(400);
  const std::int64_t rebuild = run->FrameOf("lflg[1]");
  ASSERT_GE(rebuild, 0);
  // Everything up to the message before the saved line runs in one frame, waits, pause and
  // `cancelskipping` included; the messages on the way are neither shown nor logged.
  EXPECT_EQ(run->FrameOf("wait TIME:5000"), rebuild);
  EXPECT_EQ(run->FrameOf("pause"), rebuild);
  EXPECT_EQ(run->FrameOf("lflg[2]"), rebuild);
  // After that message the last stretch plays normally, and taps do not cut it short.
  EXPECT_GE(run->FrameOf("lflg[3]") - rebuild, 120);
  const auto messages = run->Events("msg");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0]["text"], "三つ目の台詞。");
  const Json dump = run->Dump();
  EXPECT_EQ(dump["lflg"], (Json{{"1", 1}, {"2", 1}, {"3", 1}}));
  ASSERT_EQ(dump["log"].size(), 1u);
  EXPECT_EQ(dump["log"][0]["line"], 10);
  EXPECT_EQ(dump["skip"], -1);
}

TEST(Scenario, SkipModePassesMessagesAndWaitsUntilCancelSkipping) {
  auto run = Start("skipping", [](auto& options) { options.settings.skipType = 0; },
                   "40 menu Skip\n");
  run->game->RunFrames(300);
  const Json dump = run->Dump();
  EXPECT_FALSE(dump["ended"]);
  EXPECT_EQ(dump["skip"], -1) << "cancelskipping ended skip mode";
  EXPECT_EQ(dump["message"]["text"], "三つ目。") << "and the next message waits for a tap";
  const std::int64_t wait = run->FrameOf("wait TIME:5000");
  EXPECT_LE(run->FrameOf("二つ目") - wait, 2) << "a wait in skip mode is over at once";
  EXPECT_GE(run->FrameOf("cancelskipping") - run->FrameOf("二つ目"), 5) << "skip frames";
}

TEST(Scenario, PauseStillWaitsInSkipMode) {
  auto run = Start("skip_pause", [](auto& options) { options.settings.skipType = 0; },
                   "40 menu Skip\n");
  run->game->RunFrames(300);
  const Json dump = run->Dump();
  EXPECT_EQ(dump["skip"], 5);
  EXPECT_EQ(dump["message"]["text"], "一つ目。");
  EXPECT_EQ(run->FrameOf("二つ目"), -1);
}

TEST(Scenario, EndReplayOutsideReplayRecordsItsSceneOnce) {
  auto run = Start("endreplay");
  ASSERT_TRUE(run->game->RunUntilEnd(kFrames));
  const Json dump = run->Dump();
  EXPECT_EQ(dump["alreadyReadScenes"], Json::array({"sceneA"}));
  EXPECT_EQ(dump["lflg"], (Json{{"1", 1}, {"2", 1}, {"3", 1}}));
  EXPECT_EQ(run->game->Saves().GlobalWrites(), 2) << "each endreplay met in normal play writes the global data";
}

TEST(Scenario, EndReplayInsideReplayClosesAtItsOwnLabel) {
  ADV::Manager::ADVManager::SetSceneReplay("main", "sceneB", "", nullptr);
  auto run = std::unique_ptr<ScenarioTest::Run>();
  {
    // Start() resets the class-level replay request, so set it up by hand here.
    run = std::make_unique<ScenarioTest::Run>();
    run->resources.Add("main", ScenarioTest::ReadFile(std::filesystem::path(ADVPLAY_SOURCE_DIR) /
                                                      "tests/scenarios/replay/main.txt"));
    App::HeadlessGame::Options options;
    options.keepTraceInMemory = true;
    options.autoPlay = true;
    run->game = std::make_unique<App::HeadlessGame>(options, run->resources);
  }
  ASSERT_TRUE(run->game->RunUntilEnd(kFrames));
  const Json dump = run->Dump();
  EXPECT_EQ(dump["lflg"], (Json{{"1", 1}, {"2", 1}})) << "rebuilt silently, closed before lflg[3]";
  EXPECT_TRUE(dump["alreadyReadScenes"].empty());
  const auto messages = run->Events("msg");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0]["text"], "台詞その二。");
  EXPECT_FALSE(ADV::Manager::ADVManager::SceneReplayMode);
}

TEST(Scenario, DebugTextKeepsTheNewestCommandsUnderItsCap) {
  ADV::Manager::ADVManager::CurrentSaveData.reset();
  ScenarioTest::Run run;
  // Blank lines first, so that every code ("[12345] lflg[12345] = 1") has the same length
  // and the text stays at the cap instead of creeping with longer line numbers.
  std::string script(9999, '\n');
  for (int i = 10000; i < 22000; ++i) script += "lflg[" + std::to_string(i) + "] = 1\n";
  run.resources.Add("main", script);
  App::HeadlessGame::Options options;
  options.configuration.InitialScriptName = "main";
  options.configuration.DebugMode = true;
  run.game = std::make_unique<App::HeadlessGame>(options, run.resources);
  ASSERT_TRUE(run.game->RunUntilEnd(kFrames));
  const std::string text = run.game->Manager().DebugText();
  const std::size_t line = std::string("[21999] lflg[21999] = 1\n").size();
  EXPECT_LE(text.size(), 100000u + 2 * line) << "the first cut takes only the final line feed";
  EXPECT_GT(text.size(), 100000u - line);
  EXPECT_EQ(text.substr(0, text.find('\n')), "[21999] lflg[21999] = 1") << "newest first";
  EXPECT_EQ(text.find("lflg[10000] "), std::string::npos) << "the oldest lines are gone";
  EXPECT_NE(text.back(), '\n');
}

}  // namespace

namespace {

// Auto mode: switching it on advances the waiting message; later messages wait the basic
// time plus a time per character (0.5 s + 4 x 0.07 s for "あいう。": 47 frames).
TEST(Scenario, AutoModeWaitsByTheLengthOfTheMessage) {
  auto run = Start("auto_mode", {}, "40 menu Auto\n");
  run->game->RunFrames(200);
  const std::int64_t first = run->FrameOf("一つ目");
  const std::int64_t second = run->FrameOf("あいう");
  const std::int64_t third = run->FrameOf("三つ目");
  EXPECT_LE(second - 40, 2) << "switching auto mode on taps (first at " << first << ")";
  EXPECT_GE(third - second, 46);
  EXPECT_LE(third - second, 49);
  EXPECT_TRUE(run->Dump()["auto"]);
}

// What a tap does besides advancing: it first shows a window the player hid, it ends skip
// mode and advances at once, and the release of a hard press that ran the shortcut is no tap.
TEST(Scenario, TapsShowAHiddenWindowFirst) {
  auto run = Start("clicks", {}, "40 menu Hide\n45 tap 1 1\n50 tap 1 1\n");
  run->game->RunFrames(60);
  EXPECT_EQ(run->Dump()["message"]["text"], "二つ目。") << "the tap at 45 only showed the window";
  EXPECT_GE(run->FrameOf("二つ目"), 50);
}

TEST(Scenario, TapInSkipModeEndsIt) {
  auto run = Start("clicks", [](auto& options) { options.settings.skipType = 0; },
                   "40 menu Skip\n41 tap 1 1\n");
  run->game->RunFrames(100);
  EXPECT_EQ(run->Dump()["skip"], -1);
  EXPECT_EQ(run->Dump()["message"]["text"], "三つ目。");
  // The message skip mode was showing goes on after its skip frames; the next one waits.
  EXPECT_LE(run->FrameOf("三つ目"), 46);
}

TEST(Scenario, HardPressRunsTheShortcutAndItsReleaseIsNoTap) {
  int shortcuts = 0;
  auto run = Start("clicks", {}, "40 press 640 360 0.3\n42 release 640 360\n"
                                 "50 press 640 360 0.8\n60 release 640 360\n");
  // After the start, which begins without any class-level state.
  ADV::Manager::ADVManager::ForceTouchAction = [&shortcuts] { ++shortcuts; };
  run->game->RunFrames(80);
  ADV::Manager::ADVManager::ForceTouchAction = nullptr;
  EXPECT_EQ(shortcuts, 1) << "only the hard press";
  EXPECT_EQ(run->Events("haptic").size(), 1u);
  EXPECT_EQ(run->Dump()["message"]["text"], "二つ目。") << "the light press advanced, the hard one did not";
}

TEST(Scenario, ChoicesSetTheAnswerAndLogTheQuestion) {
  auto run = Start("choices", [](auto& options) { options.choiceNames = {"左", "右", "直進"}; },
                   "40 tap 1 1\n50 choose 1\n60 tap 1 1\n70 choose 0\n");
  run->game->RunFrames(100);
  const auto offers = run->Events("choice");
  ASSERT_EQ(offers.size(), 4u);
  EXPECT_EQ(offers[0]["answers"], Json::array({"左へ", "右へ", "まっすぐ"}));
  EXPECT_EQ(offers[2]["answers"], Json::array({"はい", "いいえ"})) << "answers stop at the first gap";
  const Json dump = run->Dump();
  EXPECT_EQ(dump["lflg"], (Json{{"1", 1}}));
  EXPECT_EQ(dump["lwrk"], (Json{{"0", 0}, {"2", 10}}));
  EXPECT_EQ(dump["choices"], Json::array({1, 0}));
  ASSERT_EQ(dump["log"].size(), 5u);
  EXPECT_EQ(dump["log"][1]["text"], "どっちにする？");
  EXPECT_EQ(dump["log"][1]["choiceAnswer"], "右へ");
  EXPECT_EQ(dump["log"][1]["choiceSelect"], "右");
  EXPECT_EQ(dump["log"][3]["choiceAnswer"], "はい");
  EXPECT_EQ(dump["message"]["text"], "最後の台詞。");
}

// Loading a save replays the choices since the last scene without showing them; a choice
// between the last message before the saved line and that line is asked again.
TEST(Scenario, ChoicesAreReplayedWhenASaveLoads) {
  auto first = Start("choices", {}, "40 tap 1 1\n50 choose 1\n60 tap 1 1\n70 choose 0\n");
  first->game->RunFrames(100);
  first->game->Manager().MakeCurrentSaveData(0, nullptr, false);
  const SaveData saved = *ADV::Manager::ADVManager::CurrentSaveData;
  first.reset();

  ScenarioTest::Run second;
  second.resources.Add("main", ScenarioTest::ReadFile(std::filesystem::path(ADVPLAY_SOURCE_DIR) /
                                                      "tests/scenarios/choices/main.txt"));
  ADV::Manager::ADVManager::CurrentSaveData = saved;
  App::HeadlessGame::Options options;
  options.keepTraceInMemory = true;
  options.autoPlay = true;
  second.game = std::make_unique<App::HeadlessGame>(options, second.resources);
  second.game->RunFrames(200);
  ADV::Manager::ADVManager::CurrentSaveData.reset();
  const Json dump = second.Dump();
  EXPECT_EQ(dump["lflg"], (Json{{"1", 1}})) << "the first answer (1) was replayed";
  const auto offers = second.Events("choice");
  ASSERT_EQ(offers.size(), 2u) << "only the second choice is asked again";
  EXPECT_EQ(offers[0]["answers"], Json::array({"はい", "いいえ"}));
  EXPECT_EQ(dump["choices"], Json::array({1, 0, 0}));
}

// Skip mode that skips only what was read stops at the first unread line; the held skip
// button (Ctrl on a desktop) passes unread lines too, until it is let go.
TEST(Scenario, SkipReadOnlyStopsAtUnreadTextButTheHeldButtonDoesNot) {
  auto readOnly = Start("clicks", {}, "40 menu Skip\n");
  readOnly->game->RunFrames(100);
  EXPECT_EQ(readOnly->Dump()["skip"], -1);
  EXPECT_EQ(readOnly->Dump()["message"]["text"], "二つ目。");

  auto held = Start("clicks");
  held->game->RunFrames(40);
  held->game->HoldSkip(true);
  EXPECT_TRUE(held->game->RunUntilEnd(100)) << "unread lines pass while the button is held";
  EXPECT_EQ(held->Dump()["log"].size(), 3u) << "and each is logged";
  held->game->HoldSkip(false);
  EXPECT_EQ(held->Dump()["skip"], -1);
}

TEST(Scenario, TapsCountOnlyWhileInputIsEnabled) {
  auto run = Start("input_switch", {}, "40 tap 640 360\n100 tap 640 360\n");
  ASSERT_TRUE(run->game->RunUntilEnd(kFrames));
  EXPECT_GE(run->FrameOf("lflg[1]") - run->FrameOf("wait TIME:1000"), 60)
      << "the tap at 40 came while input was off";
  EXPECT_GE(run->FrameOf("lflg[2]"), 100);
  EXPECT_LE(run->FrameOf("lflg[2]"), 102) << "the tap at 100 ends the five-second wait";
}

// A save made inside a called script loads into the same place: flags and log as saved, the
// saved message shown again, and `return` going back to the caller from the restored stack.
TEST(Scenario, SaveInsideACallLoadsBackWithItsCallStack) {
  auto first = Start("save_load", {}, "60 tap 640 360\n");
  first->game->RunFrames(80);
  ASSERT_EQ(first->Dump()["message"]["text"], "二つ目。");
  first->game->Manager().MakeCurrentSaveData(638000000000000000, nullptr, false);
  const SaveData saved = *ADV::Manager::ADVManager::CurrentSaveData;
  first->game->Manager().globals.lflg.Set(9, 1);  // after the save: not in it
  ASSERT_EQ(saved.Log.size(), 2u);
  EXPECT_EQ(saved.GetLogItem()->ScriptFileName, "sub");
  ASSERT_EQ(saved.GetLogItem()->StackFrames.size(), 1u);
  EXPECT_EQ(saved.GetLogItem()->StackFrames[0].Name, "main");
  first.reset();

  ScenarioTest::Run second;
  for (const char* name : {"main", "sub"}) {
    second.resources.Add(name, ScenarioTest::ReadFile(std::filesystem::path(ADVPLAY_SOURCE_DIR) /
                                                      "tests/scenarios/save_load" /
                                                      (std::string(name) + ".txt")));
  }
  ADV::Manager::ADVManager::CurrentSaveData = saved;
  App::HeadlessGame::Options options;
  options.keepTraceInMemory = true;
  options.autoPlay = true;
  second.game = std::make_unique<App::HeadlessGame>(options, second.resources);
  ASSERT_TRUE(second.game->RunUntilEnd(kFrames));
  const Json dump = second.Dump();
  EXPECT_EQ(dump["lflg"], (Json{{"1", 1}, {"2", 1}, {"3", 1}, {"4", 1}}));
  EXPECT_EQ(dump["lwrk"], (Json{{"0", 5}}));
  std::vector<std::string> texts;
  for (const Json& item : dump["log"]) texts.push_back(item["text"]);
  EXPECT_EQ(texts, (std::vector<std::string>{"一つ目。", "二つ目。", "最後。"}));
  const auto messages = second.Events("msg");
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.front()["text"], "二つ目。") << "the rebuild shows nothing before the saved line";
  ADV::Manager::ADVManager::CurrentSaveData.reset();
}

}  // namespace

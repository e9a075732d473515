// Saving into a slot during play and loading it back on the same game screen, through the
// scripted input events: after the load the state dump equals the one at the save, also when
// the script has been edited in between.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "scenario_support.h"
#include "support/fake_mixer.h"

namespace {

using ScenarioTest::Json;

constexpr int kFrameLimit = 3000;
constexpr int kSettleFrames = 60;  // longer than every fade and tween of the fixture
constexpr const char* kSavedLine = "呼ばれた先の二つ目。";
constexpr int kSavedLineNumber = 6;  // of sub.txt

struct SaveRun {
  TestSupport::FakeMixer mixer;  // outlives the game
  TestSupport::FakeClips clips;
  std::unique_ptr<ScenarioTest::Run> run;

  App::HeadlessGame& Game() { return *run->game; }
  void Input(const std::string& event) {
    Game().Schedule(App::InputScript::Parse(std::to_string(Game().Frame() + 1) + " " + event + "\n").events);
    Game().RunFrames(1);
  }
  // Frames without a tap until the loaded position is rebuilt and the overlay has faded in.
  bool WaitUntilLoaded() {
    for (int i = 0; i < kFrameLimit; ++i) {
      const Json dump = run->Dump();
      if (dump["loadEnd"] == -1 && dump["stage"]["overlayAlpha"] == 0) return true;
      Game().RunFrames(1);
    }
    return false;
  }
  // Plays as a player would (taps on complete lines, answer 0) until `text` is shown complete
  // and nothing moves any more.
  bool PlayUntil(const std::string& text) {
    for (int i = 0; i < kFrameLimit; ++i) {
      const Json dump = run->Dump();
      const Json& message = dump["message"];
      if (message["text"] == text && message["complete"] == true && dump["loadEnd"] == -1 &&
          dump["stage"]["overlayAlpha"] == 0) {
        Game().RunFrames(kSettleFrames);
        return true;
      }
      if (Game().Choices().IsOpen()) Game().Choices().Choose(0);
      if (Game().Clicks().IsWaitingForClick() && Game().Window().IsTextComplete() && message["text"] != text) {
        Game().Clicks().OnPointerClick();
      }
      Game().RunFrames(1);
    }
    return false;
  }
};

std::unique_ptr<SaveRun> StartSaveSlot(std::function<std::vector<std::uint8_t>()> screenshot = {}) {
  auto s = std::make_unique<SaveRun>();
  s->run = ScenarioTest::StartOnScreen("save_slot", "", [&s, &screenshot](App::HeadlessGame::Options& options) {
    options.mixer = &s->mixer;
    options.loadClip = [&s](std::string_view name, bool introLoop) { return s->clips.Load(name, introLoop); };
    options.now = [] { return std::int64_t{638000000000000000}; };
    options.screenshot = std::move(screenshot);
  });
  return s;
}

// What a load deliberately leaves as it is, each with the reason:
// - frame: the run goes on;
// - gflg, gwrk, appearedCharacters, alreadyReadScenes: the global data belongs to every game,
//   not to one save, so what was reached after the save stays reached;
// - sound.channels: only channel 0's music and stream effect are saved (with the saved line's
//   voices); a voice or effect of an earlier line still sounding at the save is over after a load.
// The player's skip and auto modes are not saved either; both are off here, so they compare.
Json Restorable(Json dump) {
  for (const char* key : {"frame", "gflg", "gwrk", "appearedCharacters", "alreadyReadScenes"}) dump.erase(key);
  dump["sound"].erase("channels");
  return dump;
}

struct Edit {
  const char* name;
  std::function<std::string(const std::string&)> sub;  // the edit of sub.txt between save and load
  int shift;       // how far the saved line moved
  int sceneShift;  // how far its scene line moved
  std::function<std::string(const std::string&)> main = nullptr;  // the caller's edit; none: unchanged
  int callShift = 0;  // how far the caller's `call sub` moved
};

constexpr int kReturnLine = 14;  // of main.txt: the line after `call sub`

// The saved dump as the edited script numbers it. The log items before the saved one keep
// their lines: they are the history of the play as it was.
Json Shifted(Json dump, const Edit& edit) {
  dump["programCounter"] = dump["programCounter"].get<int>() + edit.shift;
  Json& last = dump["log"].back();
  last["line"] = last["line"].get<int>() + edit.shift;
  last["startLine"] = last["startLine"].get<int>() + edit.sceneShift;
  Json& caller = dump["callStack"].back();
  caller["programCounter"] = caller["programCounter"].get<int>() + edit.callShift;
  return dump;
}

class SaveLoadScenario : public testing::TestWithParam<Edit> {};

TEST_P(SaveLoadScenario, LoadBringsBackTheStateOfTheSave) {
  const Edit& edit = GetParam();
  auto s = StartSaveSlot();
  ASSERT_TRUE(s->PlayUntil(kSavedLine));
  const Json atSave = s->run->Dump();
  ASSERT_EQ(atSave["log"].back()["line"], kSavedLineNumber);
  ASSERT_FALSE(atSave["stage"]["sprites"].empty());
  s->Input("save 3");
  const std::vector<Json> saves = s->run->Events("save");
  ASSERT_FALSE(saves.empty());
  EXPECT_EQ(saves.back()["what"], "slot");
  EXPECT_EQ(saves.back()["slot"], 3);

  ASSERT_TRUE(s->PlayUntil("四つ目。"));
  const Json later = s->run->Dump();
  ASSERT_NE(Restorable(later), Restorable(atSave)) << "playing on changed the state";
  ASSERT_NE(later["stage"]["background"], atSave["stage"]["background"]);
  ASSERT_NE(later["sound"]["bgm"], atSave["sound"]["bgm"]);

  const auto fixture = std::filesystem::path(ADVPLAY_SOURCE_DIR) / "tests/scenarios/save_slot";
  s->run->resources.Add("sub", edit.sub(ScenarioTest::ReadFile(fixture / "sub.txt")));
  if (edit.main) s->run->resources.Add("main", edit.main(ScenarioTest::ReadFile(fixture / "main.txt")));
  s->Input("load 3");
  const std::vector<Json> loads = s->run->Events("load");
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0]["slot"], 3);
  ASSERT_TRUE(s->WaitUntilLoaded());
  EXPECT_EQ(s->run->Dump()["message"]["text"], kSavedLine) << "the saved line is on screen right after the load";
  ASSERT_TRUE(s->PlayUntil(kSavedLine));

  const Json afterLoad = s->run->Dump();
  const Json expected = Restorable(Shifted(atSave, edit));
  EXPECT_EQ(Restorable(afterLoad), expected) << Json::diff(expected, Restorable(afterLoad)).dump(1);
  EXPECT_EQ(afterLoad["gflg"], later["gflg"]) << "the global flags stay as reached";

  // Playing on, the called script returns to the line after the call, once.
  ASSERT_TRUE(s->PlayUntil("戻ってきた。"));
  const Json returned = s->run->Dump();
  EXPECT_EQ(returned["script"], "main");
  EXPECT_EQ(returned["log"].back()["line"], kReturnLine + edit.callShift);
  std::vector<std::string> shown;
  for (const Json& message : s->run->Events("msg")) {
    if (message["frame"] >= loads[0]["frame"]) shown.push_back(message["text"]);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{kSavedLine, "三つ目。", "四つ目。", "戻ってきた。"}));
}

std::string InsertFiveLinesAtTop(const std::string& script) {
  return "lwrk[7] = 1\n\n// a note of the patch\nlwrk[8] = 1\nwait TIME:10\n" + script;
}

std::string InsertFiveLinesAboveTheSavedLine(const std::string& script) {
  const std::size_t at = script.find(std::string("【蓮】：") + kSavedLine);
  // Messages where the saved line was: a load that resumed at the saved line number would
  // show one of them instead of the saved line.
  return script.substr(0, at) + "【蓮】：差し込まれた一つ目。\n// a note of the patch\nwait TIME:10\n\n【蓮】：差し込まれた二つ目。\n" +
         script.substr(at);
}

std::string InsertFiveLinesAboveTheCall(const std::string& script) {
  const std::size_t at = script.find("call sub");
  // Played again by a caller that returned to its saved line, they would show.
  return script.substr(0, at) + "【澪】：差し込まれた台詞。\nwait TIME:10\n\n// a note of the patch\n【澪】：もう一つ。\n" +
         script.substr(at);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, SaveLoadScenario,
    testing::Values(Edit{"ScriptUnchanged", [](const std::string& s) { return s; }, 0, 0},
                    Edit{"FiveLinesInsertedAtTheTop", InsertFiveLinesAtTop, 5, 5},
                    Edit{"FiveLinesInsertedAboveTheSavedLine", InsertFiveLinesAboveTheSavedLine, 5, 0},
                    Edit{"FiveLinesInsertedIntoTheCallerAboveTheCall", [](const std::string& s) { return s; }, 0, 0,
                         InsertFiveLinesAboveTheCall, 5}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The saved line's text was edited: no line holds it any more, so the game goes on from the
// saved scene line, inside the called script as saved, and says so in the log.
TEST(SaveLoadScenario, ASavedLineThatWasEditedAwayResumesAtItsScene) {
  auto s = StartSaveSlot();
  ASSERT_TRUE(s->PlayUntil(kSavedLine));
  s->Input("save 3");
  ASSERT_TRUE(s->PlayUntil("三つ目。"));
  std::string sub = ScenarioTest::ReadFile(std::filesystem::path(ADVPLAY_SOURCE_DIR) / "tests/scenarios/save_slot/sub.txt");
  sub.replace(sub.find(kSavedLine), std::string(kSavedLine).size(), "書き直された台詞。");
  s->run->resources.Add("sub", sub);
  Engine::Log::Capture log;
  s->Input("load 3");
  EXPECT_TRUE(log.Contains("warning: the saved line 6 of sub is no longer in the script"));
  ASSERT_TRUE(s->PlayUntil("呼ばれた先の一つ目。")) << "the scene plays again from its first line";
  const Json dump = s->run->Dump();
  EXPECT_EQ(dump["callStack"], (Json::array({Json{{"name", "main"}, {"programCounter", 13}}})));
  EXPECT_EQ(dump["lflg"], (Json{{"1", 1}, {"2", 1}})) << "the saved flags, not those of the play after the save";
  EXPECT_EQ(dump["stage"]["background"], "bg_street_night");
  ASSERT_TRUE(s->PlayUntil("書き直された台詞。"));
}

// The caller no longer calls the saved script: the load says so, and the called script
// returns to the caller's saved line, as without an edit.
TEST(SaveLoadScenario, ACallThatWasEditedAwayReturnsToTheSavedLine) {
  auto s = StartSaveSlot();
  ASSERT_TRUE(s->PlayUntil(kSavedLine));
  s->Input("save 3");
  std::string main = ScenarioTest::ReadFile(std::filesystem::path(ADVPLAY_SOURCE_DIR) / "tests/scenarios/save_slot/main.txt");
  main.replace(main.find("call sub"), 8, "// the call went");
  s->run->resources.Add("main", main);
  Engine::Log::Capture log;
  s->Input("load 3");
  ASSERT_TRUE(s->PlayUntil(kSavedLine));
  EXPECT_TRUE(log.Contains("main:13: warning: the saved call at line 13 is no longer in the script"));
  ASSERT_TRUE(s->PlayUntil("戻ってきた。"));
  EXPECT_EQ(s->run->Dump()["log"].back()["line"], kReturnLine);
}

// An empty slot loads nothing: the play goes on where it is.
TEST(SaveLoadScenario, LoadingAnEmptySlotChangesNothing) {
  auto s = StartSaveSlot();
  ASSERT_TRUE(s->PlayUntil(kSavedLine));
  const Json before = s->run->Dump();
  Engine::Log::Capture log;
  s->Input("load 7");
  EXPECT_TRUE(log.Contains("load 7: the slot holds no save"));
  EXPECT_TRUE(s->run->Events("load").empty());
  Json after = s->run->Dump();
  after["frame"] = before["frame"];
  EXPECT_EQ(after, before);
}

}  // namespace

namespace {

// Closing the app during play, or sending it to the background, keeps the position as the
// instant save; closing also ends the run, and nothing of the frame it came in runs.
TEST(SaveLoadScenario, QuitAndFocusLossWriteTheInstantSave) {
  auto s = StartSaveSlot();
  ASSERT_TRUE(s->PlayUntil("呼ばれた先の一つ目。"));
  s->Game().OnFocusLost();
  ASSERT_TRUE(s->Game().Saves().InstantSaveData());
  EXPECT_EQ(s->Game().Saves().InstantSaveData()->Log.back()->Text, "呼ばれた先の一つ目。");
  EXPECT_FALSE(s->Game().Ended()) << "the game goes on in the background";

  ASSERT_TRUE(s->PlayUntil(kSavedLine));
  const std::int64_t commands = s->Game().CommandsRun();
  s->Input("quit");
  EXPECT_TRUE(s->Game().Ended());
  EXPECT_TRUE(s->Game().HasQuit());
  EXPECT_EQ(s->run->Events("quit").size(), 1u);
  EXPECT_EQ(s->run->Events("end").size(), 0u) << "the scenario did not end";
  const SaveData& instant = *s->Game().Saves().InstantSaveData();
  EXPECT_EQ(instant.Log.back()->Text, kSavedLine);
  EXPECT_EQ(instant.Log.back()->StackFrames.size(), 1u);
  EXPECT_EQ(instant.SaveDateTime, 638000000000000000);
  s->Game().RunFrames(10);
  EXPECT_EQ(s->Game().CommandsRun(), commands);
  EXPECT_FALSE(s->run->Dump()["ended"]);
  EXPECT_TRUE(s->run->Dump()["quit"]);
}

}  // namespace

namespace {

// A save takes the drawn stage as its thumbnail when the run draws, none when it does not;
// the instant save never keeps one.
TEST(SaveLoadScenario, ASlotSaveKeepsTheDrawnStageAsItsThumbnail) {
  const std::vector<std::uint8_t> picture{0x89, 'P', 'N', 'G'};
  for (const bool draws : {true, false}) {
    SCOPED_TRACE(draws ? "drawing" : "not drawing");
    auto s = StartSaveSlot(draws ? std::function<std::vector<std::uint8_t>()>([&picture] { return picture; }) : nullptr);
    ASSERT_TRUE(s->PlayUntil(kSavedLine));
    s->Input("save 3");
    s->Input("quit");
    const auto& slots = s->Game().Saves().SaveDatas();
    ASSERT_TRUE(slots.contains(3));
    EXPECT_EQ(slots.at(3).ScreenShot, draws ? picture : std::vector<std::uint8_t>{});
    EXPECT_EQ(slots.at(3).SaveDateTime, 638000000000000000);
    EXPECT_EQ(slots.at(3).Log.back()->Text, kSavedLine);
    EXPECT_TRUE(s->Game().Saves().InstantSaveData()->ScreenShot.empty());
  }
}

}  // namespace

namespace {

// A load while the play after the save still waits for a transition: what that wait hands
// on when it ends must not move the rebuilt play past the saved line.
TEST(SaveLoadScenario, AWaitOfThePlayBeforeTheLoadDoesNotMoveTheLoadedPlayOn) {
  auto s = StartSaveSlot();
  ASSERT_TRUE(s->PlayUntil(kSavedLine));
  s->Input("save 3");
  s->Game().Clicks().OnPointerClick();
  for (int i = 0; i < 200 && s->run->FrameOf("bg FILE:bg_room") < 0; ++i) s->Game().RunFrames(1);
  ASSERT_GE(s->run->FrameOf("bg FILE:bg_room"), 0);
  s->Input("load 3");
  ASSERT_TRUE(s->PlayUntil(kSavedLine));
  s->Game().RunFrames(120);
  const Json dump = s->run->Dump();
  EXPECT_EQ(dump["message"]["text"], kSavedLine) << "still waiting for the tap";
  EXPECT_EQ(dump["log"].back()["text"], kSavedLine);
  EXPECT_EQ(dump["lflg"], (Json{{"1", 1}, {"2", 1}}));
}

}  // namespace

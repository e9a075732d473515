// The headless runner on small game folders: archives and the external folder through the
// call stack, the dump and trace files, and the exit statuses for unusable inputs.
#include "app/headless_runner.h"
#include "app/app_save_codec.h"
#include "engine/audio/wav_reader.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "persist/save_manager.h"
#include "support/pin_gl_driver.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

const fs::path kFixtures = fs::path(ADVPLAY_SOURCE_DIR) / "tests/app/fixtures";

// Gives each test a fresh folder and options that run the fixture game to its end. A test changes
// options_ first and then calls Run, more than once if it likes: the dump and the trace then hold
// the latest run, while the folder and its save data stay until the test is over.
class Runner : public testing::Test {
 protected:
  Runner() : temp_(fs::temp_directory_path() / ("advplay_runner_" + std::to_string(::getpid()))) {
    // The name depends only on the process id, so a folder left behind by a run that was cut short
    // could otherwise be picked up here.
    fs::remove_all(temp_);
    fs::create_directories(temp_);
    // The data folder is copied: runs may write into it.
    fs::copy(kFixtures / "data", temp_ / "data", fs::copy_options::recursive);
    options_.gameDir = (kFixtures / "game").string();
    options_.dataDir = (temp_ / "data").string();
    options_.headless = true;
    // With untilEnd set the frame count is an upper bound: a script still going after 2000 frames
    // gives status 1, so a status of 0 also shows that the script finished.
    options_.untilEnd = true;
    options_.frames = 2000;
    options_.dumpFile = (temp_ / "dump.json").string();
    options_.traceFile = (temp_ / "trace.jsonl").string();
    options_.arguments = {"advplay"};
  }
  ~Runner() override { fs::remove_all(temp_); }

  // Both streams keep their text from one run to the next, so a test that looks for the message of
  // a later run must clear err_ first.
  int Run() { return App::HeadlessRunner::Run(options_, out_, err_); }
  // Json is the ordered kind, which compares objects member by member in order: expected values in
  // the tests must list their keys in the order the dump writes them.
  Json Dump() const { return Json::parse(std::ifstream(temp_ / "dump.json")); }
  // The trace holds one JSON object a line, and the events come back in file order, so the last
  // one is the last thing the run told.
  std::vector<Json> Trace() const {
    std::vector<Json> events;
    std::ifstream in(temp_ / "trace.jsonl");
    for (std::string line; std::getline(in, line);) events.push_back(Json::parse(line));
    return events;
  }

  fs::path temp_;
  App::RunnerOptions options_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(Runner, ScriptFromAnImportedArchiveReturnsWithTheCallersImports) {
  ASSERT_EQ(Run(), 0) << err_.str();
  const Json dump = Dump();
  EXPECT_TRUE(dump["ended"]);
  EXPECT_EQ(dump["lflg"], (Json{{"1", 1}, {"2", 1}, {"3", 1}}));
  EXPECT_EQ(dump["imports"], Json::array({"st"}));
  EXPECT_EQ(dump["appearedCharacters"], (Json{{"0", true}})) << "from game.json's definitions";
  const std::vector<Json> trace = Trace();
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace.back()["ev"], "end");
  bool sawEpisode = false;
  // The event kind is tested first because e is const: reading a key that a const JSON object does
  // not have is undefined, and other events need not carry a script.
  for (const Json& e : trace) sawEpisode |= e["ev"] == "cmd" && e["script"] == "st/episode";
  EXPECT_TRUE(sawEpisode);
}

TEST_F(Runner, ExternalFolderKeepsTheCallStack) {
  options_.externalDir = (kFixtures / "external").string();
  ASSERT_EQ(Run(), 0) << err_.str();
  // The comparison is exact, so flags 1 to 3, which the same start sets without the external
  // folder, must be absent here.
  EXPECT_EQ(Dump()["lflg"], (Json{{"4", 1}, {"5", 1}})) << "the caller goes on after `return`";
}

TEST_F(Runner, InputTapsAndTheFrameLimit) {
  options_.script = "tap";
  // Without untilEnd, reaching the 100 frames asked for is a normal end with status 0, even though
  // the script is still waiting.
  options_.untilEnd = false;
  options_.frames = 100;
  ASSERT_EQ(Run(), 0) << err_.str();
  EXPECT_EQ(Dump()["lflg"], (Json{{"1", 1}})) << "without a tap the wait goes on";

  // The same script and limit again, now with a tap at frame 50: flag 2 appears next to flag 1, so
  // it was the tap that ended the wait.
  std::ofstream(temp_ / "input.txt") << "# one tap\n50 tap 640 360\n";
  options_.inputFile = (temp_ / "input.txt").string();
  ASSERT_EQ(Run(), 0) << err_.str();
  EXPECT_EQ(Dump()["lflg"], (Json{{"1", 1}, {"2", 1}}));
}

TEST_F(Runner, UntilEndThatDoesNotEndIsAFailure) {
  options_.script = "never";
  options_.frames = 300;
  // Status 1 means the run worked but did not end in time; inputs that cannot be used at all give
  // 2.
  EXPECT_EQ(Run(), 1);
  EXPECT_NE(err_.str().find("did not end within 300 frames"), std::string::npos);
  options_.autoPlay = true;
  EXPECT_EQ(Run(), 0) << "the auto player taps the message away";
}

// Short of the scenario's end, only the frames asked for are a normal end: a run the built-in
// limit stops fails and says which limit it was.
TEST_F(Runner, TheBuiltInFrameLimitIsAFailureAndFramesAskedForAreNot) {
  options_.script = "never";
  options_.untilEnd = false;
  std::ofstream(temp_ / "input.txt") << "# nothing answers the wait\n";
  options_.inputFile = (temp_ / "input.txt").string();
  // Built from the constant, so the expected text follows when the limit is changed.
  const std::string builtIn = "the built-in limit of " + std::to_string(App::HeadlessRunner::kDefaultFrameLimit) + " frames";
  // A frame count of -1 stands for no limit asked for, and the built-in one applies.
  const struct {
    std::int64_t frames;
    int status;
    std::int64_t stoppedAt;
  } cases[] = {
      {-1, 1, App::HeadlessRunner::kDefaultFrameLimit},
      {300, 0, 300},
  };
  for (const auto& c : cases) {
    // Without this the message of the first case would still be in the stream and the second case,
    // which must not print it, would fail.
    err_.str("");
    options_.frames = c.frames;
    EXPECT_EQ(Run(), c.status) << "--frames " << c.frames << ": " << err_.str();
    // Both sides are truth values: the message must be there exactly when the status is not 0.
    EXPECT_EQ(err_.str().find(builtIn) != std::string::npos, c.status != 0) << err_.str();
    const Json dump = Dump();
    EXPECT_EQ(dump["frame"], c.stoppedAt);
    EXPECT_FALSE(dump["ended"]);
  }
}

// At 48000 sound frames a second, 800 for each game frame make 60 game frames a second; the 30
// frames run here give 24000 sound frames, half a second, in either encoding.
TEST_F(Runner, AudioOutHoldsEightHundredFramesOfSoundPerGameFrame) {
  options_.script = "tap";
  options_.untilEnd = false;
  options_.frames = 30;
  const struct {
    bool pcm16;
    Engine::Audio::WavEncoding encoding;
  } cases[] = {{false, Engine::Audio::WavEncoding::F32}, {true, Engine::Audio::WavEncoding::S16}};
  for (const auto& c : cases) {
    options_.audioOut = (temp_ / "mix.wav").string();
    options_.audioPcm16 = c.pcm16;
    ASSERT_EQ(Run(), 0) << err_.str();
    std::ifstream in(options_.audioOut, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as the declaration
    // of a function.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto wav = Engine::Audio::WavReader::Parse(bytes);
    ASSERT_TRUE(wav.Ok()) << wav.error;
    EXPECT_EQ(wav.info.format, (Engine::Audio::AudioFormat{48000, 2}));
    EXPECT_EQ(wav.info.encoding, c.encoding);
    EXPECT_EQ(wav.info.frames, 30 * 800);
    EXPECT_FALSE(wav.info.truncated);
  }
  // The folder is missing, so the file cannot be opened, and that counts as an unusable input with
  // status 2.
  options_.audioOut = (temp_ / "no-such-folder" / "mix.wav").string();
  EXPECT_EQ(Run(), 2);
  EXPECT_NE(err_.str().find("cannot write the audio file"), std::string::npos);
}

// One way to spoil the options. The change is a plain function pointer, so its lambda can capture
// nothing and is handed the temporary folder, which does not exist yet when the cases are listed.
struct UnusableCase {
  const char* name;
  void (*change)(App::RunnerOptions&, const fs::path& temp);
  const char* message;
};

// Runner is already a testing::Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class RunnerUnusable : public Runner, public testing::WithParamInterface<UnusableCase> {};

TEST_P(RunnerUnusable, OneLineAndStatusTwo) {
  GetParam().change(options_, temp_);
  EXPECT_EQ(Run(), 2);
  const std::string err = err_.str();
  EXPECT_NE(err.find(GetParam().message), std::string::npos) << err;
  // Counting line ends makes sure that the one problem is told once, with no further messages
  // after it.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// Each case spoils a single input and leaves the fixture's working options otherwise alone, so the
// message can only come from that input.
INSTANTIATE_TEST_SUITE_P(
    Inputs, RunnerUnusable,
    testing::Values(
        UnusableCase{"MissingGameFolder",
                     [](auto& o, const fs::path& t) { o.gameDir = (t / "nowhere").string(); },
                     "the game folder does not exist"},
        UnusableCase{"MissingScript", [](auto& o, const fs::path&) { o.script = "nothing"; },
                     "the script does not exist: nothing"},
        UnusableCase{"MissingInputFile",
                     [](auto& o, const fs::path& t) { o.inputFile = (t / "none.txt").string(); },
                     "cannot read the input file"},
        UnusableCase{"BadInputLine",
                     [](auto& o, const fs::path& t) {
                       std::ofstream(t / "bad.txt") << "10 tap 1 2\nsoon tap 1 2\n";
                       o.inputFile = (t / "bad.txt").string();
                     },
                     "line 2: the frame must be a number"},
        UnusableCase{"MissingExternalFolder",
                     [](auto& o, const fs::path& t) { o.externalDir = (t / "none").string(); },
                     "the external folder does not exist"},
        UnusableCase{"UnwritableTrace",
                     [](auto& o, const fs::path& t) { o.traceFile = (t / "no/such/dir/t").string(); },
                     "cannot write the trace file"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

TEST_F(Runner, DebugModeScalesPositionsByTheFirstScenePicture) {
  options_.gameDir = (kFixtures / "debug_game").string();
  ASSERT_EQ(Run(), 0) << err_.str();
  const Json dump = Dump();
  EXPECT_FLOAT_EQ(dump["assetScale"].get<float>(), 2.0f) << "1280 / a 640-pixel background";
  // The entry numbered 2 stands above the entry numbered 1, and each ends with a line break.
  EXPECT_EQ(dump["debugText"], "[2] lflg[1] = 1\n[1] scene room\n");
}

}  // namespace

namespace {

// A font named by game.json must lie in the game folder; one outside it is refused with a
// logged error and the game plays on with the default fonts.
TEST_F(Runner, GameFontOutsideTheGameFolderIsRefused) {
  // The game is built by hand from its three needed pieces: the settings, the file list that maps
  // the script's name to its path, and the script.
  const fs::path game = temp_ / "font_game";
  fs::create_directories(game / "scripts");
  std::ofstream(game / "game.json") << R"({"initialScript": "main", "font": "../../etc/passwd"})";
  std::ofstream(game / "FileList.json") << R"({"main": ["Resources", "scripts/main"]})";
  std::ofstream(game / "scripts/main.txt") << "lflg[1] = 1\n";
  options_.gameDir = game.string();
  options_.screenshots = {"1:" + (temp_ / "shot.png").string()};
  TestSupport::PinGlDriver();
  // The capture has to exist before the run, since the refusal is logged while the game starts or
  // draws.
  Engine::Log::Capture log;
  ASSERT_EQ(Run(), 0) << err_.str();
  EXPECT_TRUE(log.Contains("is not a file in the game folder"));
  EXPECT_EQ(Dump()["lflg"], (Json{{"1", 1}}));
}

// Save, load and quit from the input file on the sample game of tests/fixtures: the trace tells of each, the loaded
// position shows the line that was on screen at the save, and quitting ends the run as asked.
TEST_F(Runner, SaveLoadAndQuitFromTheInputFile) {
  options_.gameDir = (fs::path(ADVPLAY_SOURCE_DIR) / "tests/fixtures/sample_game").string();
  options_.frames = 1000;
  // The two taps between the save and the load give play the chance to leave the saved line, so
  // that the load has something to bring back. The quit comes well before the limit of 1000
  // frames.
  std::ofstream(temp_ / "input.txt") << "200 save 3\n300 tap 640 360\n310 tap 640 360\n400 load 3\n600 quit\n";
  options_.inputFile = (temp_ / "input.txt").string();
  ASSERT_EQ(Run(), 0) << err_.str();
  std::string shownAtSave, shownLast;
  int saves = 0, loads = 0, quits = 0;
  for (const Json& e : Trace()) {
    if (e["ev"] == "msg") {
      // Overwritten by each message up to the save frame, so it ends as the line on screen at
      // frame 200, while shownLast goes on to the end of the trace.
      if (e["frame"] <= 200) shownAtSave = e["text"];
      shownLast = e["text"];
    }
    // Saves of the global data are traced under the same event name and are left out of the count
    // here.
    if (e["ev"] == "save" && e["what"] == "slot") {
      EXPECT_EQ(e["slot"], 3);
      EXPECT_EQ(e["frame"], 200);
      ++saves;
    }
    if (e["ev"] == "load") {
      EXPECT_EQ(e["slot"], 3);
      EXPECT_EQ(e["frame"], 400);
      ++loads;
    }
    quits += e["ev"] == "quit";
    EXPECT_LE(e["frame"].get<int>(), 600) << "nothing runs after the quit";
  }
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(quits, 1);
  ASSERT_FALSE(shownAtSave.empty());
  EXPECT_EQ(shownLast, shownAtSave);
  const Json dump = Dump();
  // A quit run is not an ended one, yet the status was 0 with untilEnd still set: quitting on
  // request is no failure.
  EXPECT_TRUE(dump["quit"]);
  EXPECT_FALSE(dump["ended"]);
}

// The run saves to the store in its data folder and reads it when it starts.
TEST_F(Runner, GlobalDataIsWrittenToTheDataFolderAndReadAtTheNextStart) {
  {
    // The block destroys this manager before the run opens the same folder. It must use the codec
    // the run uses, or the run could not read the file.
    SaveManager before(temp_ / "data", App::AppSaveCodec());
    before.Initialize();
    before.GlobalData->AlreadyReadSceneList = {"prologue"};
    ASSERT_TRUE(before.SaveGlobalData().Ok());
  }
  ASSERT_EQ(Run(), 0) << err_.str();
  EXPECT_EQ(Dump()["alreadyReadScenes"], Json::array({"prologue"}));
  bool traced = false;
  for (const Json& e : Trace()) traced |= e["ev"] == "save" && e["what"] == "global";
  EXPECT_TRUE(traced);

  // A new manager reads the files again, so the checks see what reached the disk and not what was
  // left in memory.
  SaveManager after(temp_ / "data", App::AppSaveCodec());
  after.Initialize();
  EXPECT_EQ(after.GlobalData->gflg[7], 1) << "the script's gflg, on the disk when the run ended";
  EXPECT_TRUE(after.GlobalData->AppearedCharacterList[0]);
  EXPECT_EQ(after.GlobalData->AlreadyReadSceneList, std::vector<std::string>{"prologue"});
}

TEST_F(Runner, ADamagedGlobalFileIsSetAsideAndTheGameGoesOn) {
  // The copied data folder may have no save folder yet, and the stream below would not create one.
  fs::create_directories(temp_ / "data/SaveData");
  std::ofstream(temp_ / "data/SaveData/Global.sav") << "damaged";
  Engine::Log::Capture log;
  ASSERT_EQ(Run(), 0) << err_.str();
  int setAside = 0;
  for (const auto& entry : fs::directory_iterator(temp_ / "data/SaveData")) {
    // Only the start of the name is compared, because what follows the prefix is not fixed.
    setAside += entry.path().filename().string().starts_with("Global.sav.corrupt-");
  }
  EXPECT_EQ(setAside, 1);
  EXPECT_TRUE(log.Contains("could not be read"));
  EXPECT_EQ(Dump()["gflg"], (Json{{"7", 1}}));
}

}  // namespace

// Stops while an effect runs on the stage of fixtures/effects: the screen goes with the effect
// unfinished, and nothing of its end reaches a part already destroyed.
TEST_F(Runner, AStopWhileAnEffectRunsEndsTheRunCleanly) {
  options_.gameDir = (kFixtures / "effects").string();
  options_.autoPlay = true;
  // The stop at the frame limit is what is being tested, so it has to count as a normal end.
  options_.untilEnd = false;
  // The stop frames are tuned to the timing of the fixture scripts: when an effect's length or a
  // script changes, they have to be chosen again.
  const struct {
    const char* script;
    int frame;
    const char* waitingOn;  // the command whose effect runs at the stop
  } cases[] = {
      {"change", 60, "bg FILE:bg_night"},       // the window fading out before the change
      {"change", 200, "bg FILE:bg_night"},      // the change itself
      {"quake", 60, "bg FILE:bg_night"},        // a shake, and the window fading out
      {"motion", 100, "bustshot1 erase"},       // a sprite leaving
  };
  for (const auto& c : cases) {
    options_.script = c.script;
    options_.frames = c.frame;
    ASSERT_EQ(Run(), 0) << c.script << " stopped at " << c.frame << ": " << err_.str();
    std::string lastCommand;
    for (const Json& e : Trace()) {
      if (e["ev"] == "cmd") lastCommand = e["code"];
    }
    // Shows that the stop really fell at the intended command; without this check a shift in
    // timing would leave the test passing with no effect running. The search is for a part of the
    // text, as the traced code may hold more than the command.
    EXPECT_NE(lastCommand.find(c.waitingOn), std::string::npos) << c.script << " at " << c.frame << ": " << lastCommand;
  }
}

// A save taken in the last frame of a run is in the slot file when the run is over, however the
// run ends; the stop comes while a sprite is still leaving, or a shake runs at the script's end.
TEST_F(Runner, ASaveInTheLastFrameIsOnTheDiskWhateverEndsTheRun) {
  options_.gameDir = (kFixtures / "effects").string();
  options_.autoPlay = true;
  // In the second case the save frame equals the limit of 100, so input for the last frame must
  // still be handled. In the first, save and quit share frame 100 and the save is listed first.
  const struct {
    const char* how;
    const char* script;
    const char* input;
    int frames;
    bool untilEnd;
    const char* shown;  // the line on screen at the save
  } cases[] = {
      {"quit in the same frame", "motion", "100 save 7\n100 quit\n", 1000, false, "くる。"},
      {"the frame limit", "motion", "100 save 7\n", 100, false, "くる。"},
      {"the end of the script", "ending", "40 save 7\n", 2000, true, "おわり。"},
  };
  for (const auto& c : cases) {
    // Each case saves to slot 7, so a file left by the case before would hide a save that was
    // lost.
    fs::remove_all(temp_ / "data/SaveData");
    options_.script = c.script;
    options_.frames = c.frames;
    options_.untilEnd = c.untilEnd;
    std::ofstream(temp_ / "input.txt") << c.input;
    options_.inputFile = (temp_ / "input.txt").string();
    ASSERT_EQ(Run(), 0) << c.how << ": " << err_.str();
    // Opened only after Run has returned: a save still being written at that point would be missed
    // and fail the test.
    SaveManager after(temp_ / "data", App::AppSaveCodec());
    after.Initialize();
    const auto slot = after.SaveDatas.find(7);
    ASSERT_NE(slot, after.SaveDatas.end()) << c.how << ": slot 7 is not in the file";
    // Checked before back() is called, which is undefined on an empty log.
    ASSERT_FALSE(slot->second.Log.empty()) << c.how;
    EXPECT_EQ(slot->second.Log.back()->Text, c.shown) << c.how;
  }
}

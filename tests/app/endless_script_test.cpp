// Scripts that never wait: the frames go on all the same (a window stays drawn, a frame limit
// ends the run), and a script that calls itself is stopped at the call-depth limit with an
// error that names its line, its callers returning as they would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "app/headless/headless_game.h"
#include "app/headless/memory_script_resources.h"
#include "engine/core/log.h"

namespace {

using ADV::Manager::ADVManager;

// Far more commands than a frame runs: a frame that gets here would never have ended.
struct FrameNeverEnds {};
constexpr std::int64_t kFrozen = 1000000;
constexpr int kFrames = 120;

struct EndlessRun {
  App::MemoryScriptResources resources;
  std::unique_ptr<App::HeadlessGame> game;
  std::int64_t commandsThisFrame = 0;
  std::size_t deepestStack = 0;

  explicit EndlessRun(const std::string& script) {
    ADVManager::CurrentSaveData.reset();
    ADVManager::SceneReplayMode = false;
    resources.Add("main", script);
    App::HeadlessGame::Options options;
    options.configuration.InitialScriptName = "main";
    options.commandListener = [this](const ADV::Common::ScriptCommand&) {
      deepestStack = std::max(deepestStack, game->Manager().StackFrames.size());
      if (++commandsThisFrame > kFrozen) throw FrameNeverEnds{};
    };
    game = std::make_unique<App::HeadlessGame>(options, resources);
  }
  // The frames one at a time, as the runner's frame limit counts them; false when one froze.
  bool RunFrames(int frames) {
    for (int i = 0; i < frames && !game->Ended(); ++i) {
      commandsThisFrame = 0;
      try {
        game->RunFrame();
      } catch (const FrameNeverEnds&) {
        return false;
      }
      game->Loop().EndFrame();
    }
    return true;
  }
};

struct Endless {
  const char* name;
  const char* script;
  std::vector<std::string> errors;  // each logged once, however often the loop comes by
  bool ends;  // the refused calls let every caller return, and the scenario ends
};

class EndlessScript : public testing::TestWithParam<Endless> {};

TEST_P(EndlessScript, FramesGoOnAndTheCallStackStaysWithinItsLimit) {
  const Endless& c = GetParam();
  Engine::Log::Capture log;
  EndlessRun run(c.script);
  ASSERT_TRUE(run.RunFrames(kFrames)) << "a frame never ended";

  EXPECT_EQ(run.deepestStack, 1000u) << "calls nest up to the limit, and no further";
  EXPECT_EQ(run.game->Ended(), c.ends);
  if (!c.ends) {
    EXPECT_EQ(run.game->Frame(), kFrames) << "the frame limit ends the run";
    EXPECT_EQ(run.game->LastCommandFrame(), kFrames) << "the script still runs, frame by frame";
    EXPECT_LT(run.game->FirstCommandFrame() + 10, run.game->LastCommandFrame());
  }
  std::vector<std::string> errors;
  for (const std::string& line : log.Lines()) {
    if (line.starts_with("error: ") || line.find(": error: ") != std::string::npos) errors.push_back(line);
  }
  EXPECT_EQ(errors, c.errors);
}

INSTANTIATE_TEST_SUITE_P(
    Loops, EndlessScript,
    testing::Values(
        Endless{"ACallOfItself", "lflg[1] = 1\ncall main\n",
                {"main:2: error: `call main` would open more than 1000 calls (does a script call itself "
                 "without end?); the call is passed over"},
                true},
        // What a `jump` back to a label would be, were jumps not forward only: passing over the
        // branches on the way.
        Endless{"ACallBackToALabelAboveThroughJumpsAndBranches",
                "again:\nif lflg[1] == 0\njump on\nelse\nlflg[2] = 1\nendif\non:\ncall main:again\n",
                {"main:8: error: `call main:again` would open more than 1000 calls (does a script call "
                 "itself without end?); the call is passed over"},
                true},
        // Each call returns at the limit and the next one goes down again: the stack stays
        // bounded, but the calls would take longer than the universe to end.
        Endless{"TwoCallsOfItself", "call main\ncall main\n",
                {"main:1: error: `call main` would open more than 1000 calls (does a script call itself "
                 "without end?); the call is passed over",
                 "main:2: error: `call main` would open more than 1000 calls (does a script call itself "
                 "without end?); the call is passed over"},
                false}),
    [](const auto& info) { return std::string(info.param.name); });

// A long chain of commands that end at once (a rebuild of a saved position far into a long
// script) still runs to its message within a few frames.
TEST(EndlessScript, ALongChainOfInstantCommandsReachesItsMessageWithinAFewFrames) {
  std::string script;
  for (int i = 0; i < 120000; ++i) script += "lflg[" + std::to_string(i % 100) + "] = 1\n";
  script += "最後の台詞。\n";
  EndlessRun run(script);
  ASSERT_TRUE(run.RunFrames(200));
  while (run.game->Manager().Log.empty() && !run.game->Ended()) ASSERT_TRUE(run.RunFrames(1));
  ASSERT_EQ(run.game->Manager().Log.size(), 1u);
  EXPECT_EQ(run.game->Manager().Log[0]->Text, "最後の台詞。");
  const std::int64_t frames = run.game->LastCommandFrame() - run.game->FirstCommandFrame() + 1;
  EXPECT_GE(frames, 2) << "120,000 commands are more than one frame's budget";
  EXPECT_LE(frames, 4);
}

}  // namespace

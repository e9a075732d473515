// Runs a scenario folder of tests/scenarios in a headless game: every .txt file is a script
// under its file name, the run starts at `main` and the trace is kept in memory.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/headless/headless_game.h"
#include "app/headless/memory_script_resources.h"
#include "app/headless/no_textures.h"
#include "engine/ui/canvas.h"
#include "engine/ui/screen_manager.h"

namespace ScenarioTest {

using Json = nlohmann::ordered_json;

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A game screen on a canvas that is never drawn: the real text window, its reveal, fades and
// answer buttons, without a GPU. Its layout is a fixed copy of a game-screen layout with the
// plain blinking mark, so the demo's look can change without moving these tests.
struct GameScreenUi {
  static std::optional<std::string> ReadLayoutFile(const std::string& path) {
    const auto file = std::filesystem::path(ADVPLAY_SOURCE_DIR) / "tests/fixtures/game_screen" / path;
    if (!std::filesystem::is_regular_file(file)) return std::nullopt;
    return ReadFile(file);
  }
  Engine::UI::Canvas canvas;
  App::NoTextures textures;
  Engine::UI::ScreenManager screens{canvas, textures, ReadLayoutFile};
  Engine::UpdateHandle updates;
};

struct Run {
  std::unique_ptr<GameScreenUi> ui;  // before the game, which must go first
  App::MemoryScriptResources resources;
  std::unique_ptr<App::HeadlessGame> game;

  const std::vector<Json>& Trace() const { return game->Trace().Events(); }
  Json Dump() const { return game->DumpState(); }

  // The events of one kind, in order.
  std::vector<Json> Events(std::string_view ev) const {
    std::vector<Json> out;
    for (const Json& e : Trace()) {
      if (e["ev"] == ev) out.push_back(e);
    }
    return out;
  }
  // The frame of the first `cmd` event whose code contains `text`; -1 when none.
  std::int64_t FrameOf(std::string_view text) const {
    for (const Json& e : Events("cmd")) {
      if (e["code"].get<std::string>().find(text) != std::string::npos) return e["frame"];
    }
    return -1;
  }
};

// The interpreter keeps the save in hand and the replay mode across game screens, as the game
// does between its screens; each test starts without them.
inline void ResetInterpreterStatics() { ADV::Manager::ADVManager::ResetClassState(); }

inline std::unique_ptr<Run> Start(const std::string& folder,
                                  const std::function<void(App::HeadlessGame::Options&)>& setup = {},
                                  const std::string& input = "", bool withUi = false) {
  ResetInterpreterStatics();
  auto run = std::make_unique<Run>();
  const auto root = std::filesystem::path(ADVPLAY_SOURCE_DIR) / "tests" / "scenarios" / folder;
  for (const auto& entry : std::filesystem::directory_iterator(root)) {
    if (entry.path().extension() == ".txt" && entry.path().stem() != "input") {
      run->resources.Add(entry.path().stem().string(), ReadFile(entry.path()));
    }
  }
  App::HeadlessGame::Options options;
  options.configuration.InitialScriptName = "main";
  options.keepTraceInMemory = true;
  if (withUi) {
    run->ui = std::make_unique<GameScreenUi>();
    options.ui = &run->ui->screens;
  }
  if (setup) setup(options);
  run->game = std::make_unique<App::HeadlessGame>(options, run->resources);
  if (run->ui) run->ui->updates = run->ui->canvas.AttachTo(run->game->Loop());
  if (!input.empty()) run->game->Schedule(App::InputScript::Parse(input).events);
  return run;
}

// The same, on the demo game's drawn game screen.
inline std::unique_ptr<Run> StartOnScreen(const std::string& folder, const std::string& input = "",
                                          const std::function<void(App::HeadlessGame::Options&)>& setup = {}) {
  return Start(folder, setup, input, true);
}

}  // namespace ScenarioTest

// One run of the program: the frame loop and the recording services, the screens around the game
// (the game manager with its splash, title movie and title) when the run starts at the splash,
// and the game screen each time one opens; or, for a writer's `--script`, the one game screen the
// run is. The player's input (the window's, an input file's) goes to the open game screen, to the
// canvas otherwise; the auto player answers the game's waits, the dialogs and presses the title's
// button. The run loops drive it one frame at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/headless/auto_player.h"
#include "app/headless/headless_game.h"
#include "app/headless/headless_services.h"
#include "app/headless/input_script_player.h"
#include "engine/core/vector2.h"
#include "engine/loop/update_handle.h"
#include "engine/ui/screen_manager.h"
#include "game_screen/game_screen.h"
#include "persist/user_settings_manager.h"

class GameManager;
class IExpansionDownloader;
class IShellSaves;

namespace App {

class ShellAutoPlayer;
class ShellScreenHost;
class ShellTrace;

class Session {
 public:
  static constexpr const char* kTitle = "Title";

  // The screens around the game, for a run that starts at the splash; all outlive the run.
  struct Shell {
    Engine::UI::ScreenManager* screens = nullptr;
    Engine::UI::ScreenManager::FileReader readFile;
    ADV::Manager::UserSettingsManager* settings = nullptr;
    IShellSaves* saves = nullptr;
    IExpansionDownloader* downloader = nullptr;
    // A number from 0 to count - 1; none: chosen at random.
    std::function<int(int count)> random;
    // With autoPlay: the title button pressed (its type name) and the answers taken at the
    // successive Yes/No dialogs (true: Yes), Yes after the last.
    std::string titleButton = "GameStart";
    std::vector<bool> dialogAnswers;
    // The run is over once the first game played has returned to the title; else only when the
    // app quits.
    bool endAtTitle = true;
  };
  struct Options : HeadlessGame::Options {
    // None: the run is the game screen alone, from its first frame to its end.
    std::optional<Shell> shell;
  };

  Session(Options options, ADV::Manager::IScriptResources& resources);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // `file` names the input file in what is told of its lines.
  void Schedule(std::vector<InputEvent> events, std::string file);
  // One frame: this frame's input and the auto player, then the loop's logical frame; the caller
  // draws if it wants to and ends the frame (the loop's EndFrame).
  void RunFrame();
  bool Ended() const;
  bool HasQuit() const;
  std::int64_t Frame() const { return frame_; }
  Engine::FrameLoop& Loop() { return services_.Loop(); }
  TraceWriter& Trace() { return services_.Trace(); }
  // Why the input file stopped the run ("FILE:LINE: error: ..."); empty when it did not.
  const std::string& InputProblem() const { return input_->Problem(); }
  nlohmann::ordered_json DumpState() const;

  // The open game screen; null at the screens around it.
  ADV::Screens::GameScreen* Game() { return game_.get(); }
  // Null for a run of the game screen alone.
  GameManager* Manager() { return manager_.get(); }
  // Game screens opened so far.
  int GamesPlayed() const { return gamesPlayed_; }
  // The player changed the settings: the open game screen and later ones play by them.
  void ApplySettings(const ADV::Manager::PlaySettings& settings);

  // The game screen waits for the frame to be drawn (a transition's capture).
  bool WaitsForFrameEnd() const { return game_ && game_->WaitsForFrameEnd(); }
  // The player skips: several logical frames may run per drawn one.
  bool Skipping() const;
  // The app closed (the window): during play the instant save is written; the run ends.
  void QuitGame();
  void OnFocusLost();

  // The window's input, on the path an input file's takes.
  void PointerDown(int pointerId, Engine::Vector2 at, float pressure);
  void PointerMove(int pointerId, Engine::Vector2 at, float pressure);
  void PointerUp(int pointerId, Engine::Vector2 at, bool mayTap);
  void Wheel(Engine::Vector2 at, Engine::Vector2 delta);
  void KeyDown(std::string_view name, Engine::KeyModifiers modifiers = {});
  void KeyUp(std::string_view name);
  bool OverUi(Engine::Vector2 at);
  // Traced at the end of the frame that takes it, as the game screen traces the window's input.
  void NoteWindowInput(InputEvent::Kind kind);

 private:
  void MakeShell();
  bool OpenGame();
  void CloseGame();
  void FinishClosedGame();
  void TraceButtons();
  void RunShellFrame();
  std::string ApplyToShell(const InputEvent& event);
  void Stop();
  Engine::UI::Canvas* ShellCanvas() const;

  Options options_;
  ADV::Manager::IScriptResources& resources_;
  HeadlessServices services_;
  std::unique_ptr<InputScriptPlayer> input_;
  std::unique_ptr<ShellAutoPlayer> shellAuto_;
  std::unique_ptr<ShellTrace> shellTrace_;
  std::unique_ptr<GameManager> manager_;
  std::unique_ptr<ShellScreenHost> host_;
  Engine::UpdateHandle mixerUpdate_;
  // The open game screen and its auto player; a closed one waits in `closing_` for its frame's end.
  std::unique_ptr<ADV::Screens::GameScreen> game_;
  std::unique_ptr<AutoPlayer> gameAuto_;
  std::unique_ptr<ADV::Screens::GameScreen> closing_;
  std::vector<InputEvent::Kind> windowInputs_;
  std::int64_t frame_ = 0;
  int gamesPlayed_ = 0;
  bool gameRanFrame_ = false;
  bool returnedToTitle_ = false;
  bool quit_ = false;
};

}  // namespace App

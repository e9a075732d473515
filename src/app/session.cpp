/*
 * Runs one play session frame by frame, either as a single game screen or as a shell of screens
 * that opens game screens one after another. RunFrame hands the frame to the open game screen, or
 * else to the shell's own frame, and afterwards takes down a game that closed meanwhile. Whether
 * `manager_` is set tells the two kinds of run apart, and `game_` tells who is playing now; input,
 * quitting and the state dump branch on these two. Closing is done in two steps through
 * `closing_`, because the request can come from inside the game's own frame.
 */
#include "app/session.h"

#include "app/opened_game_screen.h"
#include "app/shell_auto_player.h"
#include "app/shell_screen_host.h"
#include "app/shell_trace.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "game_screen/game_input.h"
#include "shell/game_manager.h"

namespace App {

using Json = nlohmann::ordered_json;
using ADV::Screens::GameScreen;

Session::Session(Options options, ADV::Manager::IScriptResources& resources)
    : options_(std::move(options)),
      resources_(resources),
      services_(options_, [this] { return Frame(); }, options_.screenshot) {
  // The target looks at `game_` for each event, so one input file carries on across games opening
  // and closing. The player has to exist before the first frame, since the frame start callback
  // set in OpenGame uses it.
  input_ = std::make_unique<InputScriptPlayer>(InputScriptPlayer::Target{
      .frame = [this] { return Frame(); },
      .stopped = [this] { return HasQuit(); },
      .apply = [this](const InputEvent& event) { return game_ ? game_->Input().Apply(event) : ApplyToShell(event); },
      .stop = [this] { Stop(); }});
  if (options_.shell) {
    MakeShell();
  } else {
    OpenGame();
  }
}

Session::~Session() {
  // The game screen first, while everything it uses is there; then the screens around it, whose
  // controllers hold timers of this run's loop.
  if (game_) CloseGame();
  // CloseGame has only moved the game to `closing_`; this call shuts it down and also covers one
  // that was already waiting there.
  FinishClosedGame();
  if (manager_) {
    Engine::UI::ScreenManager& screens = *options_.shell->screens;
    for (const std::string& name : screens.OpenScreens()) {
      // The name is looked up again before unloading, so a screen that went along with an earlier
      // one is passed over.
      if (screens.Find(name)) screens.UnloadScreen(name);
    }
    manager_.reset();
    screens.GetCanvas().Flush();
    // The canvas outlives the session, and the button listener holds `this`, so it must be taken
    // off here. FinishClosedGame above may just have set it again.
    screens.GetCanvas().Root().Tree().OnButtonClicked(nullptr);
  }
}

void Session::MakeShell() {
  const Shell& shell = *options_.shell;
  if (options_.autoPlay) {
    // Made before the trace, which keeps a plain pointer to it; without autoPlay that pointer is
    // null.
    shellAuto_ = std::make_unique<ShellAutoPlayer>(shell.screens->GetCanvas(), shell.titleButton, shell.dialogAnswers);
  }
  shellTrace_ = std::make_unique<ShellTrace>(Trace(), shellAuto_.get());
  GameManager::Services services;
  services.screens = shell.screens;
  services.loop = &Loop();
  services.readFile = shell.readFile;
  services.settings = shell.settings;
  services.mixer = options_.mixer;
  services.loadClip = options_.loadClip;
  services.plainMusic = options_.plainMusic;
  services.soundListener = [this](std::string_view what, std::string_view channel, const std::string& file) {
    ADV::Screens::TraceSound(Trace(), what, channel, file);
  };
  services.saves = shell.saves;
  services.downloader = shell.downloader;
  services.quit = [this] {
    quit_ = true;
    Trace().Write("quit");
  };
  services.videoPlayer = options_.videoPlayer;
  services.loadMovie = options_.loadMovie;
  services.observer = shellTrace_.get();
  services.random = shell.random;
  manager_ = std::make_unique<GameManager>(std::move(services));
  host_ = std::make_unique<ShellScreenHost>(*manager_, services_.Screens(), [this] { return game_ != nullptr; });
  manager_->RegisterScreen(std::string(ADV::Screens::ClosingScreenHost::kGameScreen), [this]() -> std::unique_ptr<IOpenedScreen> {
    // A refused opening is passed on as a null screen, so the manager gets no wrapper around a
    // game that isn't there.
    if (!OpenGame()) return nullptr;
    return std::make_unique<OpenedGameScreen>(game_->Input(), [this] { CloseGame(); });
  });
  // The game screen's own sound manager updates the mixer while it is open.
  if (options_.mixer) {
    mixerUpdate_ = Loop().AddLateUpdate([this] {
      // The flag is set at the start of RunFrame, not read from `game_`. In the frame where a game
      // closes, `game_` is already null but the flag is still true, so the mixer isn't updated a
      // second time; in the shell frame that opens a game it is false, and the update is made
      // here.
      if (!gameRanFrame_) options_.mixer->Update();
    });
  }
  TraceButtons();
  // Comes last, when the game screen is registered and the button listener is in place, so that
  // whatever Init opens finds both.
  manager_->Init();
}

bool Session::OpenGame() {
  // A game waiting in `closing_` counts as open too: until the end of that frame its layout screen
  // may still be loaded under the same name.
  if (game_ || closing_) {
    Engine::Log::Error("a game screen is open already; no second one is opened");
    return false;
  }
  ADV::Screens::GameScreen::Services services =
      host_ ? services_.For(resources_, *host_) : services_.For(resources_);
  game_ = std::make_unique<GameScreen>(static_cast<const GameScreen::Options&>(options_), services);
  ++gamesPlayed_;
  game_->OnFrameStart([this] { input_->Play(); });
  if (options_.autoPlay) {
    gameAuto_ = std::make_unique<AutoPlayer>(*game_, options_.answers);
    game_->OnFrameStart([this] { gameAuto_->Play(); });
  }
  return true;
}

// Only ownership moves, so the game can go on to the end of the frame it is in, while every test
// of `game_` already sees none open.
void Session::CloseGame() { closing_ = std::move(game_); }

// Once nothing of the closed game screen runs: taken down in its own order, its layout screen
// with it, and the screens around it are traced again.
void Session::FinishClosedGame() {
  if (!closing_) return;
  closing_->Shutdown();
  if (options_.shell) {
    Engine::UI::ScreenManager& screens = *options_.shell->screens;
    if (screens.Find(ADV::Screens::ClosingScreenHost::kGameScreen)) {
      screens.UnloadScreen(ADV::Screens::ClosingScreenHost::kGameScreen);
    }
  }
  // The auto player was built on a reference to the game, so it goes before the game does.
  gameAuto_.reset();
  closing_.reset();
  if (manager_) TraceButtons();
}

// Every button pressed on the screens around the game; the game screen traces its own while open.
void Session::TraceButtons() {
  options_.shell->screens->GetCanvas().Root().Tree().OnButtonClicked(
      [this](const Engine::UI::Node& node) { Trace().Write("button", Json{{"path", node.Path()}}); });
}

void Session::Schedule(std::vector<InputEvent> events, std::string file) { input_->Schedule(std::move(events), std::move(file)); }

void Session::RunFrame() {
  // The loop has not yet counted the frame about to run: with 41 frames counted, this one is 42.
  frame_ = Loop().FrameCount() + 1;
  gameRanFrame_ = game_ != nullptr;
  if (game_) {
    GameScreen& game = *game_;  // it may close during the frame; it goes after it
    game.RunFrame();
    // Read through the reference, as `game_` may be null by now. Copying the answer into `quit_`
    // keeps it after the game is gone.
    if (game.HasQuit() && manager_) quit_ = true;
  } else {
    RunShellFrame();
  }
  FinishClosedGame();
  // The title can be open before the first game as well, so a game must have been opened and be
  // gone again. Checked after FinishClosedGame and never reset.
  if (manager_ && gamesPlayed_ > 0 && !game_ && manager_->IsOpen(kTitle)) returnedToTitle_ = true;
}

void Session::RunShellFrame() {
  services_.TracedSaves().Poll();
  input_->Play();
  // A quit from the input file ends the frame here: the auto player and the loop's logical frame
  // don't run.
  if (quit_) return;
  if (shellAuto_) shellAuto_->Play();
  Loop().RunLogicalFrame();
  for (InputEvent::Kind kind : windowInputs_) Trace().Write("input", Json{{"kind", static_cast<int>(kind)}});
  windowInputs_.clear();
}

bool Session::Ended() const {
  // Without a manager nothing closes the game before the destructor, so `game_` is set here.
  if (!manager_) return game_->Ended();
  return quit_ || (options_.shell->endAtTitle && returnedToTitle_);
}

bool Session::HasQuit() const { return manager_ ? quit_ : game_->HasQuit(); }

void Session::Stop() {
  if (game_) game_->Stop();
  // `quit_` counts only in a run with the shell; a game on its own answers HasQuit itself.
  if (manager_) quit_ = true;
}

bool Session::Skipping() const { return game_ && game_->Manager().Skip > 0; }

void Session::QuitGame() {
  if (game_) {
    game_->QuitGame();
  } else if (!quit_) {
    // The manager's quit callback writes this line too and sets `quit_`, so quitting from a screen
    // and then closing the window traces it once.
    Trace().Write("quit");
  }
  if (manager_) quit_ = true;
}

void Session::OnFocusLost() {
  if (game_) game_->OnFocusLost();
}

void Session::ApplySettings(const ADV::Manager::PlaySettings& settings) {
  // Kept in the options because OpenGame builds each later game from them.
  options_.settings = settings;
  if (game_) game_->ApplySettings(settings);
}

Json Session::DumpState() const {
  Json dump;
  if (game_) {
    dump = game_->DumpState();
    services_.AddToDump(dump, !game_->DrawnFromLayout(), !game_->OnMixer());
  } else {
    dump = Json{{"frame", frame_}, {"ended", Ended()}, {"quit", quit_}};
  }
  // Added whether or not a game is open, so a dump taken during play also lists the shell's
  // screens.
  if (manager_) {
    dump["screens"] = options_.shell->screens->OpenScreens();
    dump["gamesPlayed"] = gamesPlayed_;
    dump["systemVoiceCharacter"] = manager_->SystemVoiceCharacterNumber;
  }
  return dump;
}

Engine::UI::Canvas* Session::ShellCanvas() const {
  return options_.shell ? &options_.shell->screens->GetCanvas() : nullptr;
}

std::string Session::ApplyToShell(const InputEvent& event) {
  using Kind = InputEvent::Kind;
  // Reached only with no game open, which means a run with a shell, so the canvas is there.
  Engine::UI::Canvas& canvas = *ShellCanvas();
  const Engine::Vector2 at{event.x, event.y};
  switch (event.kind) {
    case Kind::Tap:
      PointerDown(event.pointer, at, 0);
      PointerUp(event.pointer, at, true);
      break;
    case Kind::Press: PointerDown(event.pointer, at, event.pressure); break;
    case Kind::Release: PointerUp(event.pointer, at, true); break;
    case Kind::Key: KeyDown(event.name); break;
    case Kind::Quit: QuitGame(); break;
    case Kind::Click: {
      // The click goes straight to the canvas at the element's centre, not through the manager's
      // input. A problem is returned before the trace below, so a failed click leaves no input
      // line.
      std::string problem = ADV::Screens::GameInput::ClickElement(&canvas, event.name, [&canvas](Engine::Vector2 centre) {
        canvas.PointerDown(ADV::Screens::GameInput::kScriptPointer, centre);
        canvas.PointerUp(ADV::Screens::GameInput::kScriptPointer, centre);
      });
      if (!problem.empty()) return problem;
      break;
    }
    case Kind::Choose:
    case Kind::Menu:
    case Kind::Save:
    case Kind::Load:
    case Kind::ScreenShot:
      // Only a warning: the event is still traced and the empty string returned, so the input file
      // isn't reported as failed.
      Engine::Log::Warning("input at frame " + std::to_string(event.frame) + ": no game screen is open to take it");
      break;
  }
  Trace().Write("input", Json{{"kind", static_cast<int>(event.kind)}});
  return {};
}

// With the shell running, its input takes everything: its screens' keyboard navigation first,
// then the game screen while one is open (the game manager hands it on), else the canvas. A run
// of one script has the game screen alone.
void Session::PointerDown(int pointerId, Engine::Vector2 at, float pressure) {
  if (manager_) {
    manager_->Input().PointerDown(pointerId, at, pressure);
  } else if (game_) {
    game_->Input().PointerDown(pointerId, at, pressure);
  }
}

void Session::PointerMove(int pointerId, Engine::Vector2 at, float pressure) {
  if (manager_) {
    manager_->Input().PointerMove(pointerId, at, pressure);
  } else if (game_) {
    game_->Input().PointerMove(pointerId, at, pressure);
  }
}

void Session::PointerUp(int pointerId, Engine::Vector2 at, bool mayTap) {
  if (manager_) {
    manager_->Input().PointerUp(pointerId, at, mayTap);
  } else if (game_) {
    game_->Input().PointerUp(pointerId, at, mayTap);
  }
}

void Session::Wheel(Engine::Vector2 at, Engine::Vector2 delta) {
  // Unlike the pointer calls, this asks for the game first. With none open, the shell gets the
  // wheel only when something on the canvas lies under the pointer.
  if (game_) {
    game_->Input().Wheel(at, delta);
  } else if (Engine::UI::Canvas* canvas = ShellCanvas(); manager_ && canvas && canvas->Raycast(at)) {
    manager_->Input().Wheel(at, delta);
  }
}

// A key name the shell does not know (an input file's "Return") goes to the game screen as it is.
void Session::KeyDown(std::string_view name, Engine::KeyModifiers modifiers) {
  const std::optional<Engine::Key> key = manager_ ? Engine::KeyFromName(name) : std::nullopt;
  if (key) {
    manager_->Input().KeyDown(*key, modifiers);
  } else if (game_) {
    // The modifiers are dropped on this path, and a name that neither side can take is ignored.
    game_->Input().KeyDown(name);
  }
}

void Session::KeyUp(std::string_view name) {
  // The same test as in KeyDown, so that a key's release takes the route its press took.
  const std::optional<Engine::Key> key = manager_ ? Engine::KeyFromName(name) : std::nullopt;
  if (key) {
    manager_->Input().KeyUp(*key);
  } else if (game_) {
    game_->Input().KeyUp(name);
  }
}

bool Session::OverUi(Engine::Vector2 at) {
  if (game_) return game_->Input().OverUi(at);
  Engine::UI::Canvas* canvas = ShellCanvas();
  return canvas && canvas->Raycast(at) != nullptr;
}

void Session::NoteWindowInput(InputEvent::Kind kind) {
  if (game_) {
    game_->NoteWindowInput(kind);
  } else {
    // Held until RunShellFrame writes them after its logical frame, which gives them the number of
    // the frame that took them.
    windowInputs_.push_back(kind);
  }
}

}  // namespace App

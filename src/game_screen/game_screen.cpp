#include "game_screen/game_screen.h"

#include <cmath>

#include "commands/plugins.h"
#include "engine/core/log.h"
#include "engine/ui/node.h"
#include "engine/ui/screen.h"
#include "engine/ui/screen_manager.h"

namespace ADV::Screens {

using Json = nlohmann::ordered_json;

// The click hooks capture only `this` and read the members when called, because pointerHeld_,
// pressure_ and soundService_ are initialised after clicks_.
GameScreen::GameScreen(Options options, Services services)
    : options_(std::move(options)),
      services_(services),
      loop_(services.loop),
      screens_(services.screens),
      clicks_(ADV::Manager::ClickObserverHooks{
          .isBacklogOpen = {},
          .isDialogOpen = {},
          .voiceCut = [this] { return options_.settings.voiceCut; },
          .stopVoices = [this] { soundService_->StopVoices(); },
          // Scripted presses report a pressure; a constant 1 is what pressure-less devices send.
          .canUseForceTouch = [this] { return pointerHeld_ && pressure_ > 0 && std::abs(pressure_ - 1) >= 0.1f; },
          .primaryPointerHeld = [this] { return pointerHeld_; },
          .pressureFraction = [this] { return pressure_; },
          .heavyImpact = [this] { Trace().Write("haptic", Json{{"impact", "heavy"}}); }}) {
  window_ = &services_.window;
  choices_ = &services_.choices;
  overlay_ = &services_.overlay;
  stageService_ = &services_.stage;
  // The view comes before the video and the sound: BuildVideo takes its movie parts from view_,
  // and BuildSound looks up the "ADV" screen that BuildView loads.
  if (options_.ui) BuildView();
  BuildVideo();
  soundService_ = &services_.sound;
  if (options_.mixer) BuildSound();
  if (options_.stagePicture) {
    screenCapture_ = std::make_unique<CaptureScreenShot>(loop_, options_.stagePicture, options_.screenSize);
  }
  // Filled after the Build methods, because get() copies the pointer as it is now; a part that was
  // not built is passed as null. The interpreter owns none of these, so they have to outlive it.
  ADV::Manager::GameScreenServices interpreter;
  interpreter.screenCapture = screenCapture_.get();
  interpreter.loop = &loop_;
  interpreter.clickObserver = &clicks_;
  interpreter.soundManager = soundService_;
  interpreter.soundChannels = soundManager_.get();
  interpreter.windowManager = window_;
  interpreter.systemOverlayController = overlay_;
  interpreter.stage = stageService_;
  interpreter.sceneManager = scene_.get();
  interpreter.bustshotManager = bustshots_.get();
  interpreter.chooseManager = choices_;
  interpreter.saveStore = &services_.saves;
  interpreter.resources = &services_.resources;
  // The wrapper is passed, not services_.screens: an unload of "ADV" that went round it would
  // leave Closed() false and the run without an end.
  interpreter.screens = &screens_;
  interpreter.settings = &options_.settings;
  interpreter.videoController = video_.get();
  ADV::Commands::PluginOptions plugins;
  plugins.characterFlagNumbers = &options_.characterFlagNumbers;
  plugins.choiceNames = &options_.choiceNames;
  // `plugins` is a local captured by reference, so the loader must not be called after this
  // constructor has returned.
  manager_ = std::make_unique<ADV::Manager::ADVManager>(
      interpreter, options_.configuration,
      [&plugins](ADV::Manager::ADVManager& manager) { ADV::Commands::LoadPlugins(manager, plugins); });
  clicks_.Attach(*manager_);
  // The view was built before the interpreter existed, so it is joined to it only here.
  if (view_) view_->Attach(*manager_);
  if (bustshots_) {
    spriteMessages_ = std::make_unique<BustshotMessages>(*bustshots_);
    manager_->MessageReceivers.push_back(spriteMessages_.get());
  }
  manager_->OnCommand = [this](const ADV::Common::ScriptCommand& command, bool handled) {
    TraceCommand(command, handled);
  };
  // After the interpreter's step, so that what a frame's commands asked for goes out with it.
  if (options_.mixer) mixerUpdate_ = loop_.AddLateUpdate([this] { options_.mixer->Update(); });
  input_ = std::make_unique<GameInput>(*this, options_.ui ? &options_.ui->GetCanvas() : nullptr);
  // Every button pressed, by the player, an input file or code, whichever screen it is on.
  if (options_.ui) {
    options_.ui->GetCanvas().Root().Tree().OnButtonClicked(
        [this](const Engine::UI::Node& node) { Trace().Write("button", Json{{"path", node.Path()}}); });
  }
  Engine::UI::Screen* adv = options_.ui ? options_.ui->Find("ADV") : nullptr;
  screenShots_ = std::make_unique<PlayerScreenShots>(loop_, Trace(), options_.gallery, adv ? &adv->Root() : nullptr);
  screens_.LoadScene("ADV");
  // Last, when every part that a command handler may reach is in place.
  manager_->Start();
}

// A transition, a shake or a sprite motion may be running when the run stops: its end would call
// the interpreter's continuation or a part already destroyed.
GameScreen::~GameScreen() {
  teardown_.Start();
  Shutdown();
}

// Each part goes before what it uses; the interpreter first, whose handlers hold them all.
void GameScreen::Shutdown() {
  // The owner may have called this already when the destructor does.
  if (shutDown_) return;
  shutDown_ = true;
  // A call from outside the destructor has no teardown_ running, so this scope covers the resets
  // below.
  Engine::Rx::Teardown scope;
  scope.Start();
  // The canvas is not owned here and can outlive this object, while the listener captures `this`.
  if (options_.ui) options_.ui->GetCanvas().Root().Tree().OnButtonClicked(nullptr);
  frameStart_.clear();
  input_.reset();
  // A picture being written is kept, and what became of it told, before the run ends.
  if (screenShots_) screenShots_->Finish();
  screenShots_.reset();
  // reset() empties the pointer before it destroys the interpreter, so callbacks that test
  // manager_ already take their fallback value meanwhile.
  manager_.reset();
  screenCapture_.reset();
  mixerUpdate_.Reset();
  soundManager_.reset();
  soundService_ = &services_.sound;
  // The subscription to the end of a movie goes before the controller it listens to.
  movieEnds_.Dispose();
  video_.reset();
  spriteMessages_.reset();
  // GameStage refers to the scene and the sprites, so it goes before both.
  gameStage_.reset();
  bustshots_.reset();
  scene_.reset();
  capture_.reset();
  // The tracing wrapper stands on the view's choices, so it goes before the view.
  tracedChoices_.reset();
  view_.reset();
  window_ = &services_.window;
  choices_ = &services_.choices;
  overlay_ = &services_.overlay;
  stageService_ = &services_.stage;
}

void GameScreen::BuildView() {
  Engine::UI::Screen* screen = options_.ui->LoadScreen("ADV", true);
  if (!screen) return;
  ADV::Manager::MessageContext context;
  context.loop = &loop_;
  // -1 is the value for no skipping, also given while there is no interpreter yet or any more.
  context.skip = [this] { return manager_ ? manager_->Skip : -1; };
  context.autoMode = [this] { return manager_ && manager_->AutoMode; };
  context.textShowInterval = [this] { return options_.settings.textShowInterval; };
  context.alreadyReadTextColor = [this] { return options_.settings.isSetAlreadyReadTextColor; };
  context.lastLogItem = [this] {
    return manager_ && !manager_->Log.empty() ? manager_->Log.back() : ADV::Manager::LogItemPtr();
  };
  view_ = std::make_unique<ADV::Manager::GameScreenView>(*screen, loop_, std::move(context));
  view_->Window().OnMessage([this](const std::string& name, const std::string& text) { TraceMessage(Trace(), name, text); });
  tracedChoices_ = std::make_unique<TracingChoices>(
      view_->Choices(), [this](const std::vector<std::string>& labels, int taken) { TraceChoice(Trace(), labels, taken); });
  window_ = &view_->Window();
  choices_ = tracedChoices_.get();
  overlay_ = &view_->Overlay();
  BuildStage(*screen);
}

void GameScreen::BuildStage(Engine::UI::Screen& screen) {
  // Made before the scene, whose context holds a plain pointer to it.
  capture_ = std::make_unique<ADV::Stage::FrameEndCapture>(loop_, options_.grabFrame);
  ADV::Stage::StageContext context;
  context.loop = &loop_;
  context.renderer = options_.renderer;
  context.textures = &options_.ui->Textures();
  context.capture = capture_.get();
  context.skip = [this] { return manager_ ? manager_->Skip : -1; };
  context.materials = &stageMaterials_;
  scene_ = std::make_unique<ADV::Stage::SceneManager>(screen, context);
  ADV::Stage::BustshotResources pictures(context.textures);
  pictures.loadText = options_.loadText;
  // The result may be null; the code below then leaves clearSprites unset and gives GameStage a
  // null pointer.
  bustshots_ = ADV::Stage::BustshotManager::Create(screen, context, std::move(pictures),
                                                   options_.configuration.AssetScale);
  // A new scene takes every sprite off at once.
  if (bustshots_) scene_->clearSprites = [this] { bustshots_->Scene(0); };
  gameStage_ = std::make_unique<GameStage>(*scene_, bustshots_.get());
  stageService_ = gameStage_.get();
}

void GameScreen::BuildVideo() {
  if (!options_.videoPlayer) return;
  // The movie volume is read through a callback, so a change of settings reaches it without a call
  // from ApplySettings.
  video_ = std::make_unique<ADV::Manager::VideoController>(
      loop_, *options_.videoPlayer, view_ ? view_->MovieParts() : ADV::Manager::VideoController::Parts{},
      options_.loadMovie, [this] { return options_.settings.movieVolume; });
  movieEnds_ = video_->ObserveEndOfMovie().Subscribe([this](const int&) { Trace().Write("movie", Json{{"what", "end"}}); });
}

void GameScreen::BuildSound() {
  ADV::Manager::SoundContext context;
  context.loop = &loop_;
  context.loadClip = options_.loadClip;
  context.plainMusic = options_.plainMusic;
  context.characterNo = options_.characterNo;
  // An empty optional says that there is no interpreter, which differs from -1, an interpreter
  // that is not skipping.
  context.interpreterSkip = [this]() -> std::optional<int> {
    if (!manager_) return std::nullopt;
    return manager_->Skip;
  };
  context.settings = &options_.settings;
  context.listener = [this](std::string_view what, std::string_view channel, const std::string& file) {
    TraceSound(Trace(), what, channel, file);
  };
  Engine::UI::Screen* screen = options_.ui ? options_.ui->Find("ADV") : nullptr;
  const auto layout = screen ? ADV::Manager::SoundManager::Layout::Read(screen->Config())
                             : ADV::Manager::SoundManager::Layout{};
  soundManager_ = std::make_unique<ADV::Manager::SoundManager>(*options_.mixer, std::move(context), layout);
  soundService_ = soundManager_.get();
}

void GameScreen::ApplySettings(const ADV::Manager::PlaySettings& settings) {
  // Assigned in place: the interpreter holds a pointer to this very object and sees the new
  // values. The sound channels have to be told their volumes separately.
  options_.settings = settings;
  soundService_->SetVolumes(settings.bgmVolume, settings.seVolume, settings.seVolume, settings.voiceVolume);
}

void GameScreen::TraceCommand(const ADV::Common::ScriptCommand& command, bool handled) {
  // The counters are kept before the check for an active trace, so they are right without one too.
  // If commands run in frames 12 and 15, the first stays 12 and the last becomes 15.
  if (commandsRun_++ == 0) firstCommandFrame_ = frame_;
  lastCommandFrame_ = frame_;
  if (options_.commandListener) options_.commandListener(command);
  if (!Trace().Active()) return;
  Json fields{{"script", manager_->ScriptName},
              {"line", command.lineNumber},
              {"action", command.action},
              {"code", command.code()}};
  // Written only for a command that was not handled; a line without the field means it was.
  if (!handled) fields["handled"] = false;
  Trace().Write("cmd", std::move(fields));
}

void GameScreen::Tap() {
  // A movie's full-screen tap target lies over everything the taps would reach otherwise.
  if (video_ && video_->IsActive()) {
    video_->OnClick();
  } else {
    clicks_.OnPointerClick();
  }
}

void GameScreen::Press(float pressure) {
  pointerHeld_ = true;
  // Set before OnPointerDown, since the observer's hooks read it. A pressure of 0.5 allows force
  // touch, as it is 0.5 away from 1; 0.95 is only 0.05 away and counts as the constant 1, and 0
  // never allows it.
  pressure_ = pressure;
  clicks_.OnPointerDown();
}

void GameScreen::Release() {
  // Cleared before the tap, so the hooks already report the finger as lifted when the click
  // arrives.
  pointerHeld_ = false;
  Tap();  // the tap counts when the finger is lifted
}

void GameScreen::PressKey(std::string_view name) {
  const bool confirm = name == "Enter" || name == "Return" || name == "Space";
  // A showing movie takes the confirm key even when a choice is open.
  if (confirm && video_ && video_->IsActive()) {
    video_->OnClick();
    return;
  }
  if (!choices_->IsOpen()) {
    if (confirm) clicks_.OnPointerClick();
    return;
  }
  // The length is tested first, so name[5] exists and "Digit10" is refused. Answers count from 0:
  // "Digit3" gives '3' - '1' = 2, the third answer.
  if (name.size() == 6 && name.starts_with("Digit") && name[5] >= '1' && name[5] <= '8') {
    choices_->Choose(name[5] - '1');
  } else if (view_ && (name == "Up" || name == "Down")) {
    view_->Choices().MoveSelection(name == "Up" ? -1 : 1);
  } else if (view_ && confirm) {
    view_->Choices().ChooseSelected();
  }
}

void GameScreen::TakeScreenShot() {
  if (Ended()) return;
  screenShots_->Take(*manager_, *window_);
}

void GameScreen::HoldSkip(bool held) {
  // A held key may report itself again and again; only a change of state goes on to the
  // interpreter.
  if (held == skipHeld_) return;
  skipHeld_ = held;
  // Letting go always sets -1, so it also ends a skip that the menu had switched on before.
  manager_->SetSkipMode(held ? options_.settings.skipSpeed : -1, held);
}

bool GameScreen::ApplyMenu(const std::string& button) {
  ADV::Manager::ADVManager& m = *manager_;
  if (button == "Skip") {
    // A toggle on the interpreter's own state: -1 becomes the configured speed, and any other
    // value becomes -1. The false leaves unread lines out, unlike the held skip.
    m.SetSkipMode(m.Skip == -1 ? options_.settings.skipSpeed : -1, false);
    return true;
  }
  if (button == "Auto") {
    m.SetAutoMode(!m.AutoMode);
    return true;
  }
  if (button == "Hide") {
    m.HideWindowByUser(nullptr);
    return true;
  }
  return false;
}

void GameScreen::RunFrame() {
  // Input of frame F happens at its start, before its updates; events are traced as of F.
  frame_ = loop_.FrameCount() + 1;
  services_.saves.Poll();  // writes that failed in the background since the last frame
  // A listener must not call OnFrameStart or Shutdown: either changes the vector being walked and
  // can invalidate the loop's iterators.
  for (const auto& listener : frameStart_) {
    // Once a listener has ended the run, those after it are not called.
    if (quit_) break;
    listener();
  }
  if (quit_) return;  // the app is gone: nothing of this frame runs
  loop_.RunLogicalFrame();
  for (InputEvent::Kind kind : windowInputs_) Trace().Write("input", Json{{"kind", static_cast<int>(kind)}});
  windowInputs_.clear();
  // Written once, in the frame where the screen closed; a quit alone writes no such line.
  if (screens_.Closed() && !endTraced_) {
    endTraced_ = true;
    Trace().Write("end");
  }
}

// The end is tested before each frame, so a run that is already over draws on no further frame. A
// quit returns true as well; Closed() and HasQuit() tell the two apart.
bool GameScreen::RunUntilEnd(std::int64_t maxFrames) {
  for (std::int64_t i = 0; i < maxFrames && !Ended(); ++i) {
    RunFrame();
    loop_.EndFrame();
  }
  return Ended();
}

void GameScreen::RunFrames(std::int64_t frames) {
  // Does not stop at the end of the run: a closed screen keeps running its frames, while after a
  // quit RunFrame returns before the loop's logical frame and only EndFrame follows.
  for (std::int64_t i = 0; i < frames; ++i) {
    RunFrame();
    loop_.EndFrame();
  }
}

}  // namespace ADV::Screens

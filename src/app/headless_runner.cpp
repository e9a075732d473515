#include "app/headless_runner.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <utility>

#include "app/app_save_codec.h"
#include "app/desktop_gallery.h"
#include "app/display.h"
#include "app/file_save_store.h"
#include "app/game_audio.h"
#include "app/game_script_resources.h"
#include "app/run_loop.h"
#include "app/session.h"
#include "app/screen_preview.h"
#include "app/headless/no_textures.h"
#include "app/settings_file.h"
#include "shell/play_settings_of.h"
#include "app/process_clock.h"
#include "app/report_recorder.h"
#include "engine/core/log.h"
#include "engine/core/number_text.h"
#include "engine/fs/key_value_store.h"
#include "engine/fs/regular_file.h"
#include "engine/ui/screen_manager.h"
#include "engine/video/ffmpeg_video_player.h"
#include "interpreter/adv_manager.h"
#include "persist/asset_types.h"
#include "persist/definitions.h"
#include "persist/game_config.h"
#include "persist/resource_manager.h"
#include "persist/user_settings_manager.h"
#include "shell/desktop_expansion_downloader.h"
#include "shell/save_manager_saves.h"
#include "shell/scripted_expansion_downloader.h"
#include "shell/title_menu_controller.h"

namespace App {

namespace fs = std::filesystem;

namespace {

// What went wrong before the game could start; empty when nothing did.
using Problem = std::string;

// An input script of a whole day's play at one event a frame is about 10 MB.
constexpr std::size_t kMaxInputBytes = std::size_t{64} << 20;

// A path as a message shows it: a very long one (a mistake, or a test of one) is cut short.
std::string Shown(const fs::path& path) {
  constexpr std::size_t kMaxShown = 160;
  const std::string text = path.string();
  return text.size() <= kMaxShown ? text : text.substr(0, kMaxShown) + "... (" + std::to_string(text.size()) + " characters)";
}

// The folder given, or a problem: one that cannot be looked at, or is something else.
Problem CheckFolder(const fs::path& folder, const std::string& label) {
  std::error_code ec;
  const fs::file_status status = fs::status(folder, ec);
  if (ec && ec != std::errc::no_such_file_or_directory) return "cannot use the " + label + " " + Shown(folder) + ": " + ec.message();
  if (!fs::exists(status)) return "the " + label + " does not exist: " + Shown(folder);
  if (!fs::is_directory(status)) return "the " + label + " is not a folder: " + Shown(folder);
  return {};
}

// Made now when it is missing, so that a data folder that cannot be is told before the game starts.
Problem MakeDataFolder(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return "cannot make the data folder " + Shown(folder) + ": " + ec.message();
  return CheckFolder(folder, "data folder");
}

// game.json's id, else one made from the game folder's name (also when given with a trailing '/').
std::string GameId(const GameConfig& config, const fs::path& game) {
  return config.id.empty() ? GameConfig::DefaultId(game) : config.id;
}

// The first source that is set wins: the option, XDG_DATA_HOME, HOME, then the current folder. The
// option's folder is used as it stands, without the game's id, so two games given the same one
// share it.
fs::path DataFolder(const RunnerOptions& options, const GameConfig& config, const fs::path& game) {
  if (!options.dataDir.empty()) return options.dataDir;
  const std::string id = GameId(config, game);
  // An empty XDG_DATA_HOME counts as unset, as the XDG base directory rules ask.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "advplay" / id;
  const char* home = std::getenv("HOME");
  return fs::path(home ? home : ".") / ".local/share/advplay" / id;
}

Problem ReadConfig(const fs::path& game, GameConfig& config) {
  const fs::path file = game / "game.json";
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(file, ec))) {
    Engine::Log::Warning("no game.json in " + game.string() + ": using the defaults");
    return {};
  }
  GameConfig::Loaded loaded = GameConfig::Load(file);
  if (!loaded.config) return Engine::Log::Entry{Engine::Log::Level::Error, &loaded.where, loaded.error}.Text();
  config = std::move(*loaded.config);
  return {};
}

Problem StartResources(const RunnerOptions& options, const GameConfig& config, const fs::path& game) {
  std::vector<std::string> arguments{options.arguments.empty() ? "advplay" : options.arguments[0]};
  if (!options.externalDir.empty()) {
    if (Problem p = CheckFolder(options.externalDir, "external folder"); !p.empty()) return p;
    arguments.push_back(options.externalDir);
  }
  ResourceManager::Reset();
  std::error_code ec;
  const fs::path workingFolder = fs::current_path(ec);
  if (ec) return "cannot tell the working folder: " + ec.message();
  const fs::path dataFolder = DataFolder(options, config, game);
  if (Problem p = MakeDataFolder(dataFolder); !p.empty()) return p;
  ResourceManager::SetEnvironment(ResourceEnvironment{game, dataFolder, arguments, workingFolder});
  ResourceManager::Initialize(config.externalResourcePath, config.readExternalResource);
  return {};
}

// The player's settings, with the game's first choices as their defaults.
void StartSettings(const GameConfig& config, ADV::Manager::UserSettingsManager& settings) {
  // An empty value in the configuration leaves the setting's own default. All three are set before
  // Init, so that it starts from them.
  if (!config.characterVoiceVolumeList.empty()) settings.CharacterVoiceVolumeList = config.characterVoiceVolumeList;
  if (!config.characterVoiceMuteList.empty()) settings.CharacterVoiceMuteList = config.characterVoiceMuteList;
  if (!config.forceTouchBehaviour.empty()) settings.ForceTouchBehaviour = config.forceTouchBehaviour;
  settings.Init();
}

Session::Options GameOptions(const RunnerOptions& options, const GameConfig& config,
                                  const Definitions& definitions,
                                  const ADV::Manager::UserSettingsManager& settings) {
  Session::Options game;
  auto& c = game.configuration;
  c.InitialScriptName = options.script.empty() ? config.initialScript : options.script;
  c.InitialScriptLine = options.script.empty() && options.line == 0 ? config.initialLine : options.line;
  c.MaxLogItemCount = config.maxLogItemCount;
  c.DebugMode = config.debugMode;
  c.AssetScale = config.assetScale;
  game.characterFlagNumbers = definitions.CharacterFlagNumberList();
  game.characterNo = [&definitions](std::string_view fileName) { return definitions.GetCharacterNo(fileName); };
  game.plainMusic = [] { return !ResourceManager::SystemResourcePath().empty(); };
  game.settings = ::PlaySettingsOf(settings);
  game.choiceNames = definitions.ChoiceNames();
  game.autoPlay = options.autoPlay;
  game.answers = options.answers;
  game.tracePath = options.traceFile;
  return game;
}

// The game's own font as a file path, kept inside the game folder; "" for the defaults.
std::string GameFontPath(const GameConfig& config) {
  if (config.font.empty()) return {};
  const auto path = ResourceManager::GameFolder().Resolve(config.font);
  if (!path) {
    Engine::Log::At(Engine::Log::Level::Error, Engine::Log::Location{"game.json"},
                    "the font " + config.font + " is not a file in the game folder");
    return {};
  }
  return path->string();
}

// The game screen drawn from the game's layout, its stage drawn by the display when there is one.
void UseGameScreen(Session::Options& game, Engine::UI::ScreenManager& screens, Display* display) {
  if (!ResourceManager::GameFolder().IsFile("layouts/ADV.json")) {
    Engine::Log::Warning("the game has no layouts/ADV.json: its text window is not drawn");
    return;
  }
  game.ui = &screens;
  game.loadText = [](std::string_view name) -> std::optional<std::string> {
    const auto asset = ResourceManager::LoadResource<ADV::Manager::TextAsset>(name);
    if (!asset.Asset()) return std::nullopt;
    return asset.Asset()->text;
  };
  if (!display) return;
  game.renderer = &display->Renderer();
  // A transition lays the stage as it is now over the change: draw it, then copy it. The copy
  // is made from the stage, not the window, so the frame is shown when the loop shows it.
  game.grabFrame = [display] {
    display->DrawStage();
    return display->Renderer().CaptureFrame();
  };
  // A save's thumbnail: the stage as it is at the save.
  game.screenshot = [display] {
    display->Draw();
    return display->ScreenshotPng();
  };
  // The player's screenshot: the stage as it is drawn now, and the window it fills.
  game.stagePicture = [display](int width, int height) {
    display->Draw();
    return display->StageImage(width, height);
  };
  game.screenSize = [display] {
    const Engine::WindowSize size = display->Platform().DrawableSize();
    return CaptureScreenShot::ScreenSize{size.width, size.height};
  };
}

// A movie's file by its name, as the resource layer finds it; null when it is not there.
std::shared_ptr<const Engine::Bytes> LoadMovie(std::string_view name, std::string& tried) {
  auto asset = ResourceManager::LoadResource<ADV::Manager::VideoClipAsset>(name);
  if (!asset.Asset()) {
    tried = ResourceManager::Tried<ADV::Manager::VideoClipAsset>(name);
    return nullptr;
  }
  return std::make_shared<const Engine::Bytes>(std::move(asset.Asset()->bytes));
}

// The game has the screens a player meets before the story.
bool HasShellScreens() {
  const auto& folder = ResourceManager::GameFolder();
  return folder.IsFile("layouts/Splash.json") && folder.IsFile("layouts/Title.json");
}

// The screens around the game, for a run that starts at the splash (no --script): the auto
// player's title button and dialog answers as given. A run in a window goes on after the game
// until the player quits, unless --until-end asks it to stop back at the title.
Problem ShellOptions(const RunnerOptions& options, bool windowed, Session::Shell& shell) {
  if (!TitleMenuController::TypeNamed(options.titleButton)) {
    return "--title-button takes a title button's type (GameStart, Continue, Load, Config, Extra, CG, Replay, Movie, "
           "Voice, MainMenu): " + options.titleButton;
  }
  shell.titleButton = options.titleButton;
  for (const std::string& answer : options.dialogAnswers) {
    if (answer != "yes" && answer != "no") return "--dialog-answers takes yes and no: " + answer;
    shell.dialogAnswers.push_back(answer == "yes");
  }
  shell.endAtTitle = !windowed || options.untilEnd;
  // Headless runs repeat exactly: the same system voice every time.
  if (!windowed) {
    auto engine = std::make_shared<std::mt19937>(1);
    shell.random = [engine](int count) { return std::uniform_int_distribution<int>(0, count - 1)(*engine); };
  }
  return {};
}

// The desktop's game data is the game folder; --expansion puts the scripted downloader in its place.
Problem MakeDownloader(const RunnerOptions& options, const fs::path& game, std::unique_ptr<IExpansionDownloader>& made) {
  if (options.expansion.empty()) {
    made = std::make_unique<DesktopExpansionDownloader>(game);
    return {};
  }
  std::string name = options.expansion;
  std::replace(name.begin(), name.end(), '-', ' ');
  const auto reported = ScriptedExpansionDownloader::CaseNamed(name);
  if (!reported) return "--expansion takes present, absent, no-storage or no-network: " + options.expansion;
  made = std::make_unique<ScriptedExpansionDownloader>(*reported);
  return {};
}

Problem ReadInput(const std::string& path, std::vector<InputEvent>& events) {
  if (path.empty()) return {};
  const Engine::FileRead read = Engine::ReadRegularFile(path, kMaxInputBytes);
  if (!read.bytes) return "cannot read the input file " + read.error;
  InputScript input = InputScript::Parse(std::string(read.bytes->begin(), read.bytes->end()));
  if (!input.error.empty()) return path + ": " + input.error;
  events = std::move(input.events);
  return {};
}

Problem WriteDump(const std::string& path, nlohmann::ordered_json dump) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // With `replace`, text that is not valid UTF-8 is written with replacement characters; the
  // default handler would throw.
  out << dump.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  // A failed open leaves the stream in a fail state in which writes do nothing, so this one test
  // reports that case too.
  return out ? Problem() : "cannot write the state dump " + path;
}

// The report's last word on standard output: where to find it.
void TellWhereTheReportIs(const RunnerOptions& options, const ReportRecorder& report, std::ostream& out) {
  out << "advplay: the play report is in " << (fs::path(options.reportDir) / "report.txt").string() << " ("
      << report.Report().pictures.size() << " pictures of key moments beside it, report.json for tools)\n";
}

// `advplay DIR` with no --game: a folder that holds a game.json is the game to play; any other
// folder stays the external folder, laid over the bundled demo.
RunnerOptions WithFoldersChosen(RunnerOptions options) {
  if (!options.gameDir.empty() || options.externalDir.empty()) return options;
  std::error_code ec;
  if (fs::is_regular_file(fs::path(options.externalDir) / "game.json", ec)) {
    options.gameDir = std::exchange(options.externalDir, {});
  }
  return options;
}

// A run with no window, no player input and no frame limit would wait at its first message
// until the hour's limit (with --until-end for ever): the auto player answers instead.
bool NothingAnswersTheWaits(const RunnerOptions& options, bool windowed) {
  return !windowed && !options.autoPlay && options.inputFile.empty() && options.frames < 0;
}

int Play(const RunnerOptions& given, std::ostream& out, std::ostream& err) {
  ProcessClock::Mark("main");
  const RunnerOptions options = WithFoldersChosen(given);
  const auto fail = [&err](const Problem& problem) {
    err << "advplay: " << problem << '\n';
    return 2;
  };
  const fs::path game(options.gameDir.empty()
                          ? HeadlessRunner::DefaultGameDir(options.arguments.empty() ? "" : options.arguments[0])
                          : options.gameDir);
  if (Problem p = CheckFolder(game, "game folder"); !p.empty()) return fail(p);
  GameConfig config;
  if (Problem p = ReadConfig(game, config); !p.empty()) return fail(p);
  if (Problem p = StartResources(options, config, game); !p.empty()) return fail(p);
  ProcessClock::Mark("game folder and file table read");
  // Nothing the interpreter keeps between its screens passes from an earlier run in this process.
  ADV::Manager::ADVManager::ResetClassState();
  const std::string font = GameFontPath(config);
  if (!options.screen.empty()) return RunScreenPreview(options, font, err);
  Definitions definitions(config.definitions);
  Engine::KeyValueStore settingsStore(SettingsFile(options.dataDir, GameId(config, game)));
  ADV::Manager::UserSettingsManager settings(settingsStore);
  StartSettings(config, settings);
  Session::Options gameOptions = GameOptions(options, config, definitions, settings);
  // A player's game starts at the splash; a writer's --script opens the game screen directly, as
  // does a game that has no splash and title.
  const bool fromSplash = options.script.empty() && HasShellScreens();
  const std::string script = gameOptions.configuration.InitialScriptName;
  if (script.empty()) return fail("no script to start: give --script or initialScript in game.json");
  GameScriptResources resources;
  if (!resources.Preload(script)) return fail("the script does not exist: " + script);
  ProcessClock::Mark("settings and script read");
  std::vector<InputEvent> input;
  if (Problem p = ReadInput(options.inputFile, input); !p.empty()) return fail(p);
  LoopOptions loop;
  loop.renderAll = options.renderAll;
  loop.pacing = options.pacing;
  if (Problem p = ParseScreenshotRequests(options.screenshots, loop.screenshots); !p.empty()) return fail(p);
  std::optional<ReportRecorder> report;
  if (!options.reportDir.empty()) {
    report.emplace(options.reportDir);
    if (Problem p = report->Prepare(); !p.empty()) return fail(p);
    report->Listen(gameOptions);
  }

  std::unique_ptr<Display> display;
  if (!options.headless || loop.renderAll || !loop.screenshots.empty() || report) {
    Display::OpenResult opened = Display::OpenWindowOrHeadless(options.headless, font, config.title);
    if (!opened.display) return fail("cannot draw: " + opened.error);
    display = std::move(opened.display);
    display->OnPresent(options.pacing.presented);
    ProcessClock::Mark("display open");
  }
  // The game screen is drawn from the game's layout; a run that draws nothing still builds it on
  // a canvas of its own, so that texts reveal and windows fade in the same frames.
  Engine::UI::Canvas ownCanvas;
  NoTextures noTextures;
  noTextures.folderSize = [](std::string_view folder) -> std::size_t {
    const auto frames = ResourceManager::LoadAllResources<ADV::Manager::SpriteAsset>(folder);
    return frames.Asset() ? frames.Asset()->size() : 0;
  };
  Engine::UI::ScreenManager screens(display ? display->Canvas() : ownCanvas,
                                    display ? static_cast<Engine::UI::ITextureProvider&>(display->Textures()) : noTextures,
                                    ReadGameFile);
  UseGameScreen(gameOptions, screens, display.get());
  const bool windowed = display && !display->Platform().Headless();
  if (NothingAnswersTheWaits(options, windowed)) {
    Engine::Log::Info("nothing answers the game's waits (no window, --auto, --input or --frames): they are answered as --auto would");
    gameOptions.autoPlay = true;
  }
  // Made before the game and gone after it: every player the game holds is released first.
  GameAudio audio(windowed, !options.audioOut.empty(),
                  GameAudio::WindowedCaptureFrames(options.frames >= 0 ? options.frames : -1));
  ProcessClock::Mark("sound started");
  gameOptions.mixer = &audio.Mixer();
  gameOptions.loadClip = GameAudio::LoadClip;
  loop.audio = &audio;
  // Headless, a movie's pictures keep step with the stepped clock, so runs repeat exactly; in a
  // window they keep step with the movie's sound.
  Engine::Video::FFmpegVideoPlayer videoPlayer(Engine::Video::FFmpegVideoPlayer::Options{
      .renderer = display ? &display->Renderer() : nullptr,
      .mixer = &audio.Mixer(),
      .deterministic = !windowed,
      .queueFrames = 4});
  gameOptions.videoPlayer = &videoPlayer;
  gameOptions.loadMovie = LoadMovie;
  // Read before the game starts; its queued writes reach the disk when it goes, after the game.
  FileSaveStore saves(DataFolder(options, config, game), AppSaveCodec());
  gameOptions.saveStore = &saves;
  ProcessClock::Mark("save store read");
  // Where the player's screenshots go; a --data-dir run keeps them there, away from the home folder.
  DesktopGallery gallery([title = config.title.empty() ? GameId(config, game) : config.title, dataDir = options.dataDir] {
    return DesktopGallery::FolderFor(title, dataDir);
  });
  gameOptions.gallery = &gallery;
  SaveManagerSaves shellSaves(saves.Manager());
  std::unique_ptr<IExpansionDownloader> downloader;
  if (fromSplash) {
    Session::Shell shell;
    if (Problem p = ShellOptions(options, windowed, shell); !p.empty()) return fail(p);
    if (Problem p = MakeDownloader(options, game, downloader); !p.empty()) return fail(p);
    shell.screens = &screens;
    shell.readFile = ReadGameFile;
    shell.settings = &settings;
    shell.saves = &shellSaves;
    shell.downloader = downloader.get();
    gameOptions.shell = std::move(shell);
  }
  Session run(std::move(gameOptions), resources);
  ProcessClock::Mark(fromSplash ? "splash opened" : "game screen made");
  if (!options.traceFile.empty() && !run.Trace().IsOpen()) {
    return fail("cannot write the trace file " + options.traceFile);
  }
  settings.SetSavedListener([&run](const ADV::Manager::UserSettingsManager& saved) {
    run.ApplySettings(::PlaySettingsOf(saved));
  });
  run.Schedule(std::move(input), options.inputFile);
  if (report) {
    report->Attach(run);
    loop.observer = &*report;
  }
  loop.frameLimit = options.frames >= 0 ? options.frames
                    : options.untilEnd   ? std::numeric_limits<std::int64_t>::max()
                                         : HeadlessRunner::kDefaultFrameLimit;
  const Engine::UpdateHandle canvasUpdates = screens.GetCanvas().AttachTo(run.Loop());
  const bool ended = windowed ? RunWindowedFrames(run, *display, loop)
                              : RunHeadlessFrames(run, display.get(), loop);
  if (!run.InputProblem().empty()) return fail(run.InputProblem());
  // The app is closing, as when the instant save is written: the player's settings are kept,
  // and the file is left alone when it holds them already.
  if (run.HasQuit() && settings.HasUnsavedChanges()) settings.SaveAllSettings();
  if (!options.dumpFile.empty()) {
    auto dump = run.DumpState();
    dump["imports"] = resources.ImportNames();
    if (Problem p = WriteDump(options.dumpFile, std::move(dump)); !p.empty()) return fail(p);
  }
  if (!options.audioOut.empty()) {
    if (Problem p = audio.WriteCapture(options.audioOut, options.audioPcm16); !p.empty()) return fail(p);
  }
  if (report) {
    if (Problem p = report->Finish(ended, game.string(), config.title); !p.empty()) return fail(p);
    TellWhereTheReportIs(options, *report, out);
  }
  // Only the frames asked for with --frames are a normal end; a run stopped short of the
  // game's end by --until-end's limit or by the built-in one is not what was asked.
  const bool closedByPlayer = windowed && display->Platform().QuitRequested();
  if (ended || closedByPlayer || (options.frames >= 0 && !options.untilEnd)) return 0;
  if (options.untilEnd) {
    err << "advplay: " << (fromSplash ? "the first game did not return to the title" : "the scenario did not end")
        << " within " << loop.frameLimit << " frames\n";
  } else {
    err << "advplay: the run stopped at the built-in limit of " << loop.frameLimit
        << " frames (an hour of game time) before the scenario ended; give --frames N to stop sooner or --until-end to play on\n";
  }
  return 1;
}

}  // namespace

// Splits at the first colon, so the path may hold more of them: `12:out/a:b.png` is frame 12 and
// `out/a:b.png`. Null for a missing colon, an empty path, or a frame that is no number or below 1.
std::optional<ScreenshotRequest> ParseScreenshotRequest(const std::string& text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos || colon + 1 >= text.size()) return std::nullopt;
  const auto frame = Engine::NumberText::ParseInt64(std::string_view(text).substr(0, colon));
  if (!frame || *frame < 1) return std::nullopt;
  return ScreenshotRequest{*frame, text.substr(colon + 1)};
}

// Stops at the first bad text and returns its message; the requests read before it stay in the
// list.
std::string ParseScreenshotRequests(const std::vector<std::string>& texts,
                                    std::vector<ScreenshotRequest>& requests) {
  for (const std::string& text : texts) {
    const auto request = ParseScreenshotRequest(text);
    if (!request) return "--screenshot takes FRAME:PATH with FRAME from 1: " + text;
    requests.push_back(*request);
  }
  return {};
}

std::string HeadlessRunner::DefaultGameDir(const std::string& executable) {
  std::error_code error;
  // Symbolic links are resolved, so a linked program finds the game beside its real file. With the
  // error code a path that does not resolve does not throw but falls through to the source folder.
  const fs::path self = fs::canonical(executable.empty() ? "/proc/self/exe" : executable, error);
  if (!error) {
    // The nearer folder wins: /a/bin/x tries /a/bin/game, then /a/game. A folder counts only if it
    // holds `scripts` or game.json, so an unrelated `game` is passed over.
    for (const fs::path& candidate : {self.parent_path() / "game", self.parent_path().parent_path() / "game"}) {
      if (fs::is_directory(candidate / "scripts") || fs::exists(candidate / "game.json")) return candidate.string();
    }
  }
  return (fs::path(ADVPLAY_SOURCE_DIR) / "game").string();
}

int HeadlessRunner::Run(const RunnerOptions& options, std::ostream& out, std::ostream& err) {
  // The paths the run is given are checked before use; this is for a filesystem error that
  // a check missed, so that it still ends the run with one line instead of an abort.
  try {
    return Play(options, out, err);
  } catch (const fs::filesystem_error& error) {
    err << "advplay: " << Shown(error.path1()) << ": " << error.code().message() << '\n';
    return 2;
  }
}

}  // namespace App

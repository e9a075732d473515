// The game screen: the interpreter with its command handlers over the text window, the stage,
// the sound channels and the movie player built from the screen's layout, the saves and the
// player's input. Its services come from outside, real or recording: the frame loop, the save
// store, the screen host, the trace, and the stand-ins for the parts a run without a layout
// (or without a mixer) does not build.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game_screen/bustshot_messages.h"
#include "game_screen/capture_screen_shot.h"
#include "game_screen/closing_screen_host.h"
#include "game_screen/game_stage.h"
#include "game_screen/game_input.h"
#include "game_screen/game_trace.h"
#include "game_screen/input_event.h"
#include "game_screen/player_screen_shots.h"
#include "game_screen/screen_shot_gallery.h"
#include "game_screen/tracing_choices.h"
#include "engine/audio/i_mixer.h"
#include "engine/loop/frame_loop.h"
#include "engine/rx/teardown.h"
#include "interpreter/adv_manager.h"
#include "interpreter/click_observer.h"
#include "stage/frame_end_capture.h"
#include "stage/scene_manager.h"
#include "text_sound/game_screen_view.h"
#include "text_sound/video_controller.h"
#include "text_sound/sound_manager.h"

namespace Engine::UI {
class ScreenManager;
}

namespace ADV::Screens {

class GameScreen {
 public:
  struct Options {
    ADV::Manager::ADVManager::Configuration configuration;
    ADV::Manager::PlaySettings settings;
    std::vector<int> characterFlagNumbers;
    std::vector<std::string> choiceNames;
    // Told every command the interpreter reaches, before its handler runs.
    std::function<void(const ADV::Common::ScriptCommand& command)> commandListener;
    // The screens of the canvas the game screen is built on (its layout "ADV"); none: the
    // recorders stand in for the window, the answer buttons and the overlay.
    Engine::UI::ScreenManager* ui = nullptr;
    // With `ui`: the renderer the stage's materials live in and a grab of the drawn frame for
    // its transitions; both none when nothing is drawn.
    Engine::Render::IRenderer* renderer = nullptr;
    std::function<Engine::Render::TextureId()> grabFrame;
    // With a renderer: the stage drawn now, as a PNG, for the thumbnails of saves.
    std::function<std::vector<std::uint8_t>()> screenshot;
    // With a renderer: the stage drawn now, and the size of the screen it is shown on, for the
    // player's screenshots; none: a screenshot has no picture.
    CaptureScreenShot::StageReader stagePicture;
    CaptureScreenShot::ScreenReader screenSize;
    // Where the player's screenshots are kept; none: nowhere (told when one is taken).
    IScreenShotGallery* gallery = nullptr;
    // Now as a save's date (local-time ticks); none: the wall clock.
    std::function<std::int64_t()> now;
    // Where character sprites find their description files.
    std::function<std::optional<std::string>(std::string_view name)> loadText;
    // The player movies play on and where their files come from; without a player the `movie`
    // command goes on at once.
    Engine::Video::IVideoPlayer* videoPlayer = nullptr;
    ADV::Manager::VideoController::MovieLoader loadMovie;
    // The mixer the game's sound channels play on, and where their clips come from (a null
    // handle: no such asset). Without a mixer a recorder stands in and nothing sounds.
    Engine::Audio::IMixer* mixer = nullptr;
    std::function<Engine::Audio::ClipHandle(std::string_view name, bool introLoop)> loadClip;
    // True while the external resource folder is in use: music is then a plain clip instead
    // of an intro/loop track.
    std::function<bool()> plainMusic;
    // The character number of a sound's file name (the character tables); none: -1 for all.
    std::function<int(std::string_view fileName)> characterNo;
  };

  // What the game screen is given; all outlive it.
  struct Services {
    Engine::FrameLoop& loop;
    IGameTrace& trace;
    ADV::Manager::IScriptResources& resources;
    ADV::Manager::ISaveStore& saves;
    ADV::Manager::IScreenHost& screens;
    // Stand in for the text window, the answer buttons, the overlay and the stage when the
    // screen is drawn from no layout, and for the sound channels without a mixer.
    ADV::Manager::IWindowManager& window;
    ADV::Manager::IChooseManager& choices;
    ADV::Manager::ISystemOverlay& overlay;
    ADV::Manager::IStage& stage;
    ADV::Manager::ISoundManager& sound;
  };

  GameScreen(Options options, Services services);
  ~GameScreen();
  // Takes the game screen down in one order, with its tweens and streams stopped where they are:
  // no end action of a part runs, and none reaches a part already gone. The destructor does it
  // when the owner has not; nothing runs on the screen after it.
  void Shutdown();
  GameScreen(const GameScreen&) = delete;
  GameScreen& operator=(const GameScreen&) = delete;

  // Called at the start of every frame, before its updates, in the order added: the player's
  // scripted input, the auto player.
  void OnFrameStart(std::function<void()> listener) { frameStart_.push_back(std::move(listener)); }
  // The player changed the settings: the game plays by the new ones from now on.
  void ApplySettings(const ADV::Manager::PlaySettings& settings);
  const ADV::Manager::PlaySettings& Settings() const { return options_.settings; }
  // One frame: this frame's input, the auto player, then the loop's logical frame; the
  // caller draws if it wants to and ends the frame (the loop's EndFrame).
  void RunFrame();
  // The stage waits for the frame to be drawn (a transition's capture): the caller draws and
  // ends the frame before it runs the next one.
  bool WaitsForFrameEnd() const { return capture_ && capture_->WaitsForFrameEnd(); }
  // Whole frames, drawing nothing, until the game screen has closed or `maxFrames` have
  // passed; true when it closed.
  bool RunUntilEnd(std::int64_t maxFrames);
  void RunFrames(std::int64_t frames);

  // The run is over: the game screen has closed or the player quit.
  bool Ended() const { return screens_.Closed() || quit_; }
  bool Closed() const { return screens_.Closed(); }
  bool HasQuit() const { return quit_; }
  // The run cannot go on (an input file that asks for what is not there): it ends here, and
  // nothing is saved.
  void Stop() { quit_ = true; }

  // What the menu's save does: the position with a thumbnail (when the run draws) into `slot`.
  void SaveToSlot(int slot);
  // The position of `slot` rebuilt on this game screen; false (logged) when the slot is empty.
  bool LoadFromSlot(int slot);
  // The app closed during play: the instant save is written, then the run ends.
  void QuitGame();
  // The app lost the focus (sent to the background): the instant save is written.
  void OnFocusLost();
  // A key by its name ("Enter", "Up", "Digit2"): Enter and Space advance; while a choice is
  // open, Up and Down move the selection, Enter and Space answer with it, 1 to 8 answer directly.
  void PressKey(std::string_view name);
  // The player's screenshot: the stage without the window, kept in the gallery.
  void TakeScreenShot();
  // The skip button (or Ctrl) held: skip mode, unread lines included, until it is let go.
  void HoldSkip(bool held);
  // A click or key the player gave in a window: traced as an input file's event is, at the end
  // of the frame that takes it, so that what it caused in that frame comes before its line.
  void NoteWindowInput(InputEvent::Kind kind) { windowInputs_.push_back(kind); }
  // The frame being run, or the last one run between frames (0 before the first).
  std::int64_t Frame() const { return frame_; }
  nlohmann::ordered_json DumpState() const;
  std::int64_t CommandsRun() const { return commandsRun_; }
  std::int64_t FirstCommandFrame() const { return firstCommandFrame_; }
  std::int64_t LastCommandFrame() const { return lastCommandFrame_; }

  ADV::Manager::ADVManager& Manager() { return *manager_; }
  Engine::FrameLoop& Loop() { return loop_; }
  ADV::Manager::ClickObserver& Clicks() { return clicks_; }
  // The store the game saves to.
  ADV::Manager::ISaveStore& SaveStore() { return services_.saves; }
  // The game screen's text window when it is drawn from its layout; null otherwise.
  ADV::Manager::GameScreenView* View() { return view_.get(); }
  // The stage of the drawn game screen; null otherwise.
  ADV::Stage::SceneManager* Scene() { return scene_.get(); }
  ADV::Stage::BustshotManager* Bustshots() { return bustshots_.get(); }
  // The movie player of the game screen; null without a video player.
  ADV::Manager::VideoController* Video() { return video_.get(); }
  ADV::Manager::IWindowManager& Window() { return *window_; }
  ADV::Manager::IChooseManager& Choices() { return *choices_; }
  bool DrawnFromLayout() const { return view_ != nullptr; }
  bool OnMixer() const { return soundManager_ != nullptr; }
  // The sound channels when the game plays on a mixer; null otherwise.
  ADV::Manager::SoundManager* Sound() { return soundManager_.get(); }
  IGameTrace& Trace() { return services_.trace; }
  ADV::Manager::IStage& Stage() { return *stageService_; }
  ADV::Manager::ISystemOverlay& Overlay() { return *overlay_; }
  ADV::Manager::ISoundManager& SoundService() { return *soundService_; }

  // The player's input, from the window or an input file.
  GameInput& Input() { return *input_; }
  // A tap on the game screen: the movie's when one is showing.
  void Tap();
  // A finger down with its pressure (a fraction of the device's maximum), and lifted: the lift is the tap.
  void Press(float pressure);
  void Release();
  // A finger lifted that taps nothing (on a button, on a letterbox bar).
  void LiftPointer() { pointerHeld_ = false; }
  // The menu buttons that only switch interpreter states; false for the others.
  bool ApplyMenu(const std::string& button);

 private:
  void BuildView();
  void BuildVideo();
  void BuildStage(Engine::UI::Screen& screen);
  void BuildSound();
  nlohmann::ordered_json SoundState() const;
  nlohmann::ordered_json MessageState() const;
  nlohmann::ordered_json ChoiceState() const;
  nlohmann::ordered_json SpriteState() const;
  void TraceCommand(const ADV::Common::ScriptCommand& command, bool handled);
  std::int64_t Now() const;

  // The first member, so the last to go: from the start of the destructor to its end, what is left
  // after Shutdown goes with its streams stopped unheard.
  Engine::Rx::Teardown teardown_;
  Options options_;
  Services services_;
  Engine::FrameLoop& loop_;
  ClosingScreenHost screens_;
  ADV::Manager::ClickObserver clicks_;
  bool pointerHeld_ = false;
  bool skipHeld_ = false;
  float pressure_ = 0;  // of the held finger, as a fraction of the device's maximum
  // Declared before the interpreter, which is therefore destroyed first.
  std::unique_ptr<ADV::Manager::GameScreenView> view_;
  std::unique_ptr<TracingChoices> tracedChoices_;
  std::vector<Engine::Render::MaterialId> stageMaterials_;
  std::unique_ptr<ADV::Stage::FrameEndCapture> capture_;
  std::unique_ptr<ADV::Stage::SceneManager> scene_;
  std::unique_ptr<ADV::Stage::BustshotManager> bustshots_;
  std::unique_ptr<GameStage> gameStage_;
  std::unique_ptr<BustshotMessages> spriteMessages_;
  std::unique_ptr<ADV::Manager::VideoController> video_;
  Engine::Rx::Subscription movieEnds_;
  ADV::Manager::IStage* stageService_ = nullptr;
  ADV::Manager::IWindowManager* window_ = nullptr;
  ADV::Manager::IChooseManager* choices_ = nullptr;
  ADV::Manager::ISystemOverlay* overlay_ = nullptr;
  // Before the interpreter, whose handlers watch the channels.
  std::unique_ptr<ADV::Manager::SoundManager> soundManager_;
  ADV::Manager::ISoundManager* soundService_ = nullptr;
  Engine::UpdateHandle mixerUpdate_;
  // Before the interpreter, which takes its pictures.
  std::unique_ptr<CaptureScreenShot> screenCapture_;
  std::unique_ptr<ADV::Manager::ADVManager> manager_;
  std::unique_ptr<PlayerScreenShots> screenShots_;
  std::unique_ptr<GameInput> input_;
  std::vector<std::function<void()>> frameStart_;
  bool endTraced_ = false;
  std::vector<InputEvent::Kind> windowInputs_;
  bool quit_ = false;
  bool shutDown_ = false;
  std::int64_t frame_ = 0;
  std::int64_t commandsRun_ = 0;
  std::int64_t firstCommandFrame_ = -1;
  std::int64_t lastCommandFrame_ = -1;
};

}  // namespace ADV::Screens

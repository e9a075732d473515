// The app-wide manager of the screens outside the game, on its own screen "GameManager" that stays
// for the whole run: the player's settings, the sound channels of the splash, title and extras,
// the system voice's character, and the moves between screens by name. Screens reach each other
// only through it. Screens that are a controller over their layout open through the screen
// manager; screens that code puts together (the game screen "ADV") through a maker registered
// under their name.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/i_mixer.h"
#include "engine/loop/frame_loop.h"
#include "engine/ui/screen_manager.h"
#include "interpreter/game_screen_services.h"
#include "persist/user_settings_manager.h"
#include "shell/opened_screen.h"
#include "shell/shell_input.h"
#include "text_sound/sound_manager.h"
#include "text_sound/video_controller.h"

class IExpansionDownloader;
class IShellObserver;
class IShellSaves;

namespace Engine::Video {
class IVideoPlayer;
}

class GameManager {
 public:
  static constexpr const char* kScreenName = "GameManager";
  static constexpr const char* kSplashScreen = "Splash";
  static constexpr int kSystemVoiceCharacters = 4;

  struct Services {
    Engine::UI::ScreenManager* screens = nullptr;
    Engine::FrameLoop* loop = nullptr;
    // The game folder's files, for the shared dialog's layout.
    Engine::UI::ScreenManager::FileReader readFile;
    // Read already; outlives the manager.
    ADV::Manager::UserSettingsManager* settings = nullptr;
    Engine::Audio::IMixer* mixer = nullptr;
    ADV::Manager::SoundContext::ClipLoader loadClip;
    std::function<bool()> plainMusic;
    // Told the starts and stops of the channels (for traces); may be empty.
    ADV::Manager::SoundContext::Listener soundListener;
    IShellSaves* saves = nullptr;
    IExpansionDownloader* downloader = nullptr;
    // Ends the app (the splash's last dialog).
    std::function<void()> quit;
    // None: the title movie is passed over.
    Engine::Video::IVideoPlayer* videoPlayer = nullptr;
    ADV::Manager::VideoController::MovieLoader loadMovie;
    IShellObserver* observer = nullptr;  // may be null
    // A number from 0 to count - 1; none: a generator seeded at random.
    std::function<int(int count)> random;
  };
  using Maker = std::function<std::unique_ptr<IOpenedScreen>()>;

  // Registers the controllers of the splash, the title movie and the title.
  explicit GameManager(Services services);
  ~GameManager();
  GameManager(const GameManager&) = delete;
  GameManager& operator=(const GameManager&) = delete;

  // The start of the app: the first screen (the splash), then "GameManager" on top of it, the
  // sound volumes from the settings. The save store must have read its files before.
  void Init(std::string_view firstScreen = kSplashScreen);

  // Opens `sceneName` on top and closes the screen opened by the previous call; the main screen
  // is replaced. A screen replacing itself is opened afresh.
  void LoadScene(std::string_view sceneName);
  void LoadSceneAdditive(std::string_view sceneName);
  // Nothing when no such screen is open.
  void UnloadScene(std::string_view sceneName);
  // Loads, hidden, the screens that are only shown and hidden afterwards (configuration, voice
  // viewer, save/load) as far as they exist.
  void PreLoadScenes();
  // Brings a screen kept loaded to the front, loading it first when needed; false (logged) when
  // there is no such screen.
  bool ShowScene(std::string_view sceneName, std::string_view mode = {});
  // A screen of that name can be opened: its maker or its controller is registered.
  bool CanOpen(std::string_view sceneName) const;
  bool IsOpen(std::string_view sceneName) const;
  // Among the characters 0 to count - 1 whose voice is not muted, one at random; 0 when all are.
  int SetRandomSystemVoiceCharacterNumber(int count);

  // A screen made by code; replaces an earlier maker of the name.
  void RegisterScreen(std::string name, Maker maker);
  void UnregisterScreen(std::string_view name);

  // The settings were saved: the sound channels take up the new volumes.
  void ApplySettings();
  // The damaged save files the player has not been told of yet; each is handed out once.
  std::vector<std::string> TakeUntoldSetAsideFiles();

  ADV::Manager::UserSettingsManager& UserSettingsManager() const { return *services_.settings; }
  ADV::Manager::SoundManager& SoundManager() const { return *sound_; }
  // The one path of the player's input to the open screens; the screens push their navigation here.
  ShellInput& Input() { return input_; }
  const Services& GetServices() const { return services_; }
  const std::string& PreviousSceneName() const { return previousSceneName; }

  int SystemVoiceCharacterNumber = 0;
  static GameManager* Instance;

 private:
  void RegisterControllers();
  void MakeSound();

  Services services_;
  ShellInput input_;
  ADV::Manager::PlaySettings soundSettings_;
  std::unique_ptr<ADV::Manager::SoundManager> sound_;
  std::map<std::string, Maker, std::less<>> makers_;
  std::map<std::string, std::shared_ptr<IOpenedScreen>, std::less<>> opened_;
  std::vector<std::string> controllers_;
  std::size_t toldSetAside_ = 0;
  std::string previousSceneName;
};

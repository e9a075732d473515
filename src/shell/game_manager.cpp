/*
 * Opens, shows and closes the screens outside the game by name, and holds the sound channels and
 * the input path they share. A name is looked up first among the makers, whose screens are kept in
 * opened_, and otherwise goes to the screen manager, so IsOpen and UnloadScene look in both
 * places. Init must run before a screen asks for SoundManager(), because the constructor registers
 * controllers but makes no channels. Settings flow one way: ApplySettings copies them into
 * soundSettings_, which the channels were given by pointer.
 */
#include "shell/game_manager.h"

#include <random>

#include "engine/core/log.h"
#include "engine/ui/screen.h"
#include "engine/ui/screen_controllers.h"
#include "shell/play_settings_of.h"
#include "shell/shell_observer.h"
#include "shell/shell_saves.h"
#include "shell/splash_controller.h"
#include "shell/title_controller.h"
#include "shell/title_movie_controller.h"

GameManager* GameManager::Instance = nullptr;

namespace {

// The screens the splash loads hidden, ahead of the player asking for them. Until a screen exists
// (has a layout or a registered maker) there is nothing to load.
constexpr const char* kPreloadedScreens[] = {"Config", "VoiceView", "Save_Load"};

// The generator sits behind a shared pointer, so copies of the returned function advance one
// sequence instead of each repeating the same numbers. The distribution includes both bounds,
// hence count - 1: a count of 3 gives 0, 1 or 2. The count must be at least 1.
std::function<int(int)> RandomSource() {
  auto engine = std::make_shared<std::mt19937>(std::random_device{}());
  return [engine](int count) { return std::uniform_int_distribution<int>(0, count - 1)(*engine); };
}

}  // namespace

GameManager::GameManager(Services services)
    : services_(std::move(services)), input_(services_.screens->GetCanvas()) {
  // Must be in place before the character is drawn below, since calling an empty std::function
  // throws.
  if (!services_.random) services_.random = RandomSource();
  Instance = this;
  RegisterControllers();
  SetRandomSystemVoiceCharacterNumber(kSystemVoiceCharacters);
}

GameManager::~GameManager() {
  // The factories hold this manager, so they go first: no controller can be made over it while it
  // is being torn down.
  for (const std::string& name : controllers_) Engine::UI::ScreenControllers::Unregister(name);
  input_.Forward(nullptr);
  for (auto& [name, screen] : opened_) screen->Close();
  opened_.clear();
  // A manager made later may have taken Instance over already; then it is left alone.
  if (Instance == this) Instance = nullptr;
}

void GameManager::RegisterControllers() {
  const auto add = [this](std::string name, Engine::UI::ScreenControllers::Factory factory) {
    Engine::UI::ScreenControllers::Register(name, std::move(factory));
    controllers_.push_back(std::move(name));
  };
  add(kSplashScreen, [this] { return std::make_unique<SplashController>(*this); });
  add("TitleMovie", [this] { return std::make_unique<TitleMovieController>(*this); });
  add("Title", [this] { return std::make_unique<TitleController>(*this); });
}

void GameManager::Init(std::string_view firstScreen) {
  // The manager's screen comes first so that its channels exist when the splash starts.
  Engine::UI::Screen* own = services_.screens->LoadScreen(kScreenName, true);
  MakeSound();
  if (own && services_.observer) services_.observer->ScreenOpened(kScreenName);
  LoadSceneAdditive(firstScreen);
  for (const std::string& name : services_.screens->OpenScreens()) {
    if (name != kScreenName) {
      // Taken from the screens really open, not from firstScreen: with only the manager's own
      // screen open the name stays empty, and the next LoadScene has nothing to close.
      previousSceneName = name;
      break;
    }
  }
}

void GameManager::MakeSound() {
  ADV::Manager::SoundContext context;
  context.loop = services_.loop;
  context.loadClip = services_.loadClip;
  context.plainMusic = services_.plainMusic;
  context.listener = services_.soundListener;
  context.interpreterSkip = [] { return std::optional<int>(); };
  // soundSettings_ is declared before sound_ and so is destroyed after it, which keeps this
  // pointer valid for the channels' whole life.
  context.settings = &soundSettings_;
  Engine::UI::Screen* own = services_.screens->Find(kScreenName);
  const auto layout = own ? ADV::Manager::SoundManager::Layout::Read(own->Config()) : ADV::Manager::SoundManager::Layout{};
  sound_ = std::make_unique<ADV::Manager::SoundManager>(*services_.mixer, std::move(context), layout);
  ApplySettings();
}

void GameManager::ApplySettings() {
  // Overwritten in place, so the channels' pointer sees the new values; before MakeSound has run,
  // the copy is all there is to refresh.
  soundSettings_ = PlaySettingsOf(*services_.settings);
  if (!sound_) return;
  sound_->UpdateBGMVolume();
  sound_->UpdateSEVolume();
  sound_->UpdateVoiceVolume();
}

// LoadSceneAdditive refuses a name that is already open, so a screen replacing itself must close
// first. Any other opens before the old one goes: from "Splash" to "TitleMovie", the movie opens,
// then the splash closes. Screens opened additively are not remembered here.
void GameManager::LoadScene(std::string_view sceneName) {
  const std::string previous = previousSceneName;
  if (previous == sceneName) {
    UnloadScene(previous);
    LoadSceneAdditive(sceneName);
  } else {
    LoadSceneAdditive(sceneName);
    if (!previous.empty()) UnloadScene(previous);
  }
  previousSceneName = std::string(sceneName);
}

void GameManager::LoadSceneAdditive(std::string_view sceneName) {
  if (IsOpen(sceneName)) {
    Engine::Log::Warning("screen '" + std::string(sceneName) + "' is already open");
    return;
  }
  if (const auto maker = makers_.find(sceneName); maker != makers_.end()) {
    std::unique_ptr<IOpenedScreen> screen = maker->second();
    if (!screen) {
      Engine::Log::Error("screen '" + std::string(sceneName) + "' could not be made");
      return;
    }
    // A screen without an input of its own leaves the forwarding as it was.
    if (Engine::UI::IScreenInput* input = screen->Input()) input_.Forward(input);
    opened_.emplace(std::string(sceneName), std::move(screen));
  } else if (!services_.screens->LoadScreen(sceneName)) {
    return;
  }
  if (services_.observer) services_.observer->ScreenOpened(sceneName);
}

void GameManager::UnloadScene(std::string_view sceneName) {
  if (const auto made = opened_.find(sceneName); made != opened_.end()) {
    // Taken out of the map before Close, so that IsOpen already answers false to whatever Close
    // sets off, while this pointer keeps the object alive.
    std::shared_ptr<IOpenedScreen> screen = std::move(made->second);
    opened_.erase(made);
    // Another screen may have taken the forwarding over since; only this screen's own is ended.
    if (screen->Input() && screen->Input() == input_.Forwarded()) input_.Forward(nullptr);
    screen->Close();
    // The screen may be the one asking: it goes once nothing runs.
    services_.screens->GetCanvas().Root().Tree().Defer(std::move(screen));
  } else if (!services_.screens->Find(sceneName) || !services_.screens->UnloadScreen(sceneName)) {
    return;
  }
  if (services_.observer) services_.observer->ScreenClosed(sceneName);
}

bool GameManager::IsOpen(std::string_view sceneName) const {
  return opened_.find(sceneName) != opened_.end() || services_.screens->Find(sceneName) != nullptr;
}

bool GameManager::CanOpen(std::string_view sceneName) const {
  return makers_.find(sceneName) != makers_.end() || Engine::UI::ScreenControllers::IsRegistered(sceneName);
}

void GameManager::PreLoadScenes() {
  for (const char* name : kPreloadedScreens) {
    // Asking CanOpen first passes over a screen that does not exist without a log entry.
    if (CanOpen(name) && !IsOpen(name)) LoadSceneAdditive(name);
  }
}

bool GameManager::ShowScene(std::string_view sceneName, std::string_view mode) {
  if (!CanOpen(sceneName)) {
    Engine::Log::Warning("screen '" + std::string(sceneName) + "' does not exist in this build; nothing shown");
    return false;
  }
  if (!IsOpen(sceneName)) LoadSceneAdditive(sceneName);
  if (const auto made = opened_.find(sceneName); made != opened_.end()) made->second->Show(mode);
  // Asked again because the load above can fail.
  return IsOpen(sceneName);
}

int GameManager::SetRandomSystemVoiceCharacterNumber(int count) {
  std::vector<int> heard;
  for (int character = 0; character < count; ++character) {
    if (!services_.settings->GetCharacterVoiceIsMute(character)) heard.push_back(character);
  }
  // The draw picks a place in the list, not a character: with character 1 of four muted, the list
  // is 0, 2, 3 and a draw of 1 gives character 2. An empty list must not reach the draw, which
  // would have no valid range.
  SystemVoiceCharacterNumber = heard.empty() ? 0 : heard[static_cast<std::size_t>(services_.random(static_cast<int>(heard.size())))];
  return SystemVoiceCharacterNumber;
}

void GameManager::RegisterScreen(std::string name, Maker maker) { makers_.insert_or_assign(std::move(name), std::move(maker)); }

void GameManager::UnregisterScreen(std::string_view name) {
  if (const auto it = makers_.find(name); it != makers_.end()) makers_.erase(it);
}

// toldSetAside_ counts the files handed out so far, which relies on the store's list growing only
// at its end. With three files and two told, the third is returned and the count becomes 3; the
// next call returns nothing.
std::vector<std::string> GameManager::TakeUntoldSetAsideFiles() {
  if (!services_.saves) return {};
  std::vector<std::string> files = services_.saves->SetAsideFiles();
  if (toldSetAside_ >= files.size()) return {};
  std::vector<std::string> untold(files.begin() + static_cast<std::ptrdiff_t>(toldSetAside_), files.end());
  toldSetAside_ = files.size();
  return untold;
}

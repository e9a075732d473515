// The shell's screens on a stepped frame loop, a canvas fed with pointer input, the fixture
// layouts of this folder (or the demo game's), a fake mixer and movie player, saves in memory,
// a scripted downloader, and a journal of what the screens told their observer and the sound
// channels played.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/fs/key_value_store.h"
#include "engine/loop/frame_loop.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/fake_textures.h"
#include "engine/ui/screen_manager.h"
#include "engine/video/fake_video_player.h"
#include "interpreter/adv_manager.h"
#include "shell/dialog_controller.h"
#include "shell/game_manager.h"
#include "shell/scripted_expansion_downloader.h"
#include "shell/shell_observer.h"
#include "shell/shell_saves.h"
#include "support/fake_mixer.h"

namespace ShellTest {

// Where the fixture layouts put the title's buttons and the dialog's (stage units).
constexpr Engine::Vector2 kGameStart{640, 260};
constexpr Engine::Vector2 kExtra{640, 660};
constexpr Engine::Vector2 kYes{490, 460};
constexpr Engine::Vector2 kNo{790, 460};
constexpr Engine::Vector2 kOk{640, 460};  // a lone OK sits midway between Yes and No

class MemorySaves final : public IShellSaves {
 public:
  const SaveData* InstantSaveData() const override { return instant ? &*instant : nullptr; }
  GlobalDataItem& GlobalData() override { return global; }
  void SaveGlobalData() override { ++globalWrites; }
  std::vector<std::string> SetAsideFiles() const override { return setAside; }

  std::optional<SaveData> instant;
  GlobalDataItem global;
  std::vector<std::string> setAside;
  int globalWrites = 0;
};

// An instant save with one line in its log, as the game writes it.
inline SaveData InstantSaveWithLog() {
  SaveData save;
  auto item = std::make_shared<ADV::Manager::LogItem>();
  save.Log.push_back(item);
  return save;
}

class Journal final : public IShellObserver {
 public:
  void ScreenOpened(std::string_view name) override { lines.push_back("open " + std::string(name)); }
  void ScreenClosed(std::string_view name) override { lines.push_back("close " + std::string(name)); }
  void DialogShown(std::string_view screen, std::string_view text, const std::vector<std::string>& buttons) override {
    std::string line = "dialog " + std::string(screen) + " " + std::string(text);
    for (const std::string& button : buttons) line += " [" + button + "]";
    lines.push_back(line);
  }
  void DialogAnswered(std::string_view screen, std::string_view, std::string_view answer) override {
    lines.push_back("answer " + std::string(screen) + " " + std::string(answer));
  }
  void ButtonPressed(std::string_view screen, std::string_view button) override {
    lines.push_back("button " + std::string(screen) + " " + std::string(button));
  }
  bool Has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
  int Count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
  std::vector<std::string> lines;
};

// A screen made by code, as the game screen is: it writes down its life.
class MadeScreen final : public IOpenedScreen {
 public:
  explicit MadeScreen(std::vector<std::string>& log) : log_(log) { log_.push_back("made"); }
  ~MadeScreen() override { log_.push_back("deleted"); }
  void Show(std::string_view mode) override { log_.push_back("show " + std::string(mode)); }
  void Close() override { log_.push_back("closed"); }

 private:
  std::vector<std::string>& log_;
};

class ShellFixture : public ::testing::Test {
 protected:
  // The fixture layouts of tests/shell/fixtures; `game` reads the demo game's instead.
  explicit ShellFixture(bool game = false)
      : folder_(std::filesystem::path(ADVPLAY_SOURCE_DIR) / (game ? "game" : "tests/shell/fixtures")) {
    canvasUpdate_ = canvas.AttachTo(loop);
    player.frameCount = 120;  // two seconds
  }
  ~ShellFixture() override {
    manager.reset();
    screens.reset();
    ADV::Manager::ADVManager::ResetClassState();
  }

  std::optional<std::string> Read(const std::string& path) const {
    std::ifstream in(folder_ / path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The manager as the app makes it; the settings and the downloader's answer are set before.
  void Make() {
    settings.Init();
    screens = std::make_unique<Engine::UI::ScreenManager>(canvas, textures, [this](const std::string& p) { return Read(p); },
                                                           &loop);
    GameManager::Services services;
    services.screens = screens.get();
    services.loop = &loop;
    services.readFile = [this](const std::string& p) { return Read(p); };
    services.settings = &settings;
    services.mixer = &mixer;
    services.loadClip = [this](std::string_view name, bool introLoop) { return clips.Load(name, introLoop); };
    services.plainMusic = [] { return true; };  // music fades on the plain player, in game time
    services.soundListener = [this](std::string_view what, std::string_view channel, const std::string& file) {
      sounds.push_back(std::string(what) + " " + std::string(channel) + " " + file);
    };
    services.saves = &saves;
    services.downloader = &downloader;
    services.quit = [this] { ++quits; };
    services.videoPlayer = &player;
    services.loadMovie = [this](std::string_view name, std::string&) {
      return name == "title" && !movieMissing ? std::make_shared<const Engine::Bytes>(Engine::Bytes{1}) : nullptr;
    };
    services.observer = &journal;
    services.random = [this](int count) { return std::min(pick, count - 1); };
    manager = std::make_unique<GameManager>(std::move(services));
    manager->RegisterScreen("ADV", [this] { return std::make_unique<MadeScreen>(game); });
  }
  void Start() {
    Make();
    manager->Init();
  }
  // The title on its own, past its intro, the splash's data check kept from opening anything.
  void OpenTitle() {
    downloader.Report(ScriptedExpansionDownloader::Case::NoStorage);
    Start();
    manager->LoadScene("Title");
    Seconds(1);  // the intro, the logo and the title call
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      loop.RunLogicalFrame();
      loop.EndFrame();
    }
  }
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * Engine::FrameLoop::kTargetFrameRate + 0.5)); }

  // A finger down and up at a stage point (origin top left, y down).
  void Tap(Engine::Vector2 at, int finger = 0) {
    canvas.PointerDown(finger, at);
    canvas.PointerUp(finger, at);
  }

  std::vector<std::string> Open() const { return screens->OpenScreens(); }
  bool Played(const std::string& line) const { return std::find(sounds.begin(), sounds.end(), line) != sounds.end(); }

  Engine::Log::Capture log;
  Engine::FrameLoop loop;
  Engine::UI::Canvas canvas;
  Engine::UI::Testing::FakeTextures textures;
  Engine::KeyValueStore store;
  ADV::Manager::UserSettingsManager settings{store};
  TestSupport::FakeMixer mixer;
  TestSupport::FakeClips clips;
  Engine::Video::FakeVideoPlayer player;
  MemorySaves saves;
  ScriptedExpansionDownloader downloader{ScriptedExpansionDownloader::Case::Present};
  Journal journal;
  std::vector<std::string> sounds;
  std::vector<std::string> game;  // the life of the made "ADV" screen
  std::vector<std::string> other;  // the life of another made screen
  int quits = 0;
  bool movieMissing = false;
  int pick = 0;  // what the random source answers, within the count
  std::unique_ptr<Engine::UI::ScreenManager> screens;
  std::unique_ptr<GameManager> manager;

 private:
  std::filesystem::path folder_;
  Engine::UpdateHandle canvasUpdate_;
};

}  // namespace ShellTest

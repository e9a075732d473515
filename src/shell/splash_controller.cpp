/*
 * Checks the game data when the splash starts, then either lets the animation run or holds the
 * player in a dialog. With the data present, closing_ is set and the animation's events lead
 * through the greeting and the preload to the title movie; a click or Enter takes a short cut
 * through Skip. Both ways meet in ShowTitleScene, where titleShown_ keeps the movie from being
 * opened twice.
 */
#include "shell/splash_controller.h"

#include "engine/core/log.h"
#include "engine/ui/animator.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/screen.h"
#include "shell/dialog_controller.h"
#include "shell/expansion_downloader.h"
#include "shell/game_manager.h"

SplashController::SplashController(GameManager& manager) : manager_(manager) {}

SplashController::~SplashController() { Stop(); }

void SplashController::Start(Engine::UI::Screen& screen) {
  const GameManager::Services& services = manager_.GetServices();
  Engine::UI::Navigator& navigator = manager_.Input().Navigator();
  dialog_ = std::make_unique<DialogController>(screen, services.readFile, services.observer, &navigator);
  // Enter or Space moves on as a click does; the dialogs shown below take the keys while they show.
  keys_ = navigator.Push(screen.Root());
  keys_.Confirm([this] { Skip(); });
  voices_ = screen.Config().GetStrings("splashVoices");
  animator_ = screen.Find<Engine::UI::Animator>("");
  if (animator_) {
    animator_->OnEvent("PlaySplashVoice", [this] { PlaySplashVoice(); });
    animator_->OnEvent("PreLoadScenes", [this] { PreLoadScenes(); });
    animator_->OnEvent("ShowTitleScene", [this] { ShowTitleScene(); });
  } else {
    Engine::Log::Warning(screen.File() + ": the splash has no Animator; it goes on to the title movie at once");
  }
  if (auto* tap = screen.Find<Engine::UI::EventTrigger>("")) {
    taps_ = tap->On(Engine::UI::PointerEventType::Click).Subscribe([this](const auto&) { Skip(); });
  }
  // Comes last because it can act at once: it may show a dialog, set the animator going or,
  // without an animator, open the title movie.
  CheckGameData();
}

void SplashController::OnUnload() { Stop(); }

// Runs on unload and again from the destructor. It drops the timers, clicks and keys whose
// callbacks hold this controller.
void SplashController::Stop() {
  preload_.Reset();
  restartWait_.Reset();
  taps_.Dispose();
  keys_.Reset();
}

void SplashController::CheckGameData() {
  IExpansionDownloader& downloader = *manager_.GetServices().downloader;
  const std::optional<std::string> folder = downloader.ExpansionFolder();
  if (folder && downloader.MainExpansionFile(*folder)) {
    // Set before Skip is called, which does nothing without it.
    closing_ = true;
    if (animator_) {
      animator_->SetTrigger("Close");
    } else {
      Skip();
    }
    downloader.DeleteOutdatedExpansionFiles();
    return;
  }
  // Asked before storage, so a missing folder is told only once the network is there. OK runs the
  // whole check again and finds data that has arrived meanwhile.
  if (!downloader.IsNetworkReachable()) {
    dialog_->Show(kNoNetworkText, [this] { CheckGameData(); }, {}, DialogController::DialogButtonType::OK);
    return;
  }
  if (folder) {
    dialog_->Show(kStartDownloadText, [this] { StartDownload(); }, {}, DialogController::DialogButtonType::OK);
  } else {
    dialog_->Show(kNoStorageText, [] {}, {}, DialogController::DialogButtonType::OK);
  }
  downloader.DeleteOutdatedExpansionFiles();
}

void SplashController::StartDownload() {
  manager_.GetServices().downloader->StartDownload();
  framesWaited_ = 0;
  restartWait_ = manager_.GetServices().loop->AddUpdate([this] {
    // The first 59 updates return here; the 60th ends the wait and shows the dialog once.
    if (++framesWaited_ < kRestartDelayFrames) return;
    restartWait_.Reset();
    dialog_->Show(kRestartText, [this] {
      if (manager_.GetServices().quit) manager_.GetServices().quit();
    }, {}, DialogController::DialogButtonType::OK);
  });
}

void SplashController::PlaySplashVoice() {
  const int character = manager_.SystemVoiceCharacterNumber;
  // The character is drawn without regard to how many voices the layout lists: with two voices,
  // character 2 stays silent and is logged.
  if (character < 0 || static_cast<std::size_t>(character) >= voices_.size()) {
    Engine::Log::Warning("the splash has no voice for character " + std::to_string(character));
    return;
  }
  if (auto* voice = manager_.SoundManager().GetVoice(0)) voice->Play(voices_[static_cast<std::size_t>(character)]);
}

void SplashController::PreLoadScenes() {
  // The load runs from the frame loop instead of inside the animation event, and while it waits
  // Skip or Stop can still cancel it.
  preload_ = manager_.GetServices().loop->AddTimer(0, [this] {
    preload_.Reset();
    preloaded_ = true;
    manager_.PreLoadScenes();
  });
}

void SplashController::ShowTitleScene() {
  if (titleShown_) return;
  titleShown_ = true;
  manager_.LoadScene("TitleMovie");
}

void SplashController::Skip() {
  if (!closing_ || titleShown_) return;
  // A skip can come before the animation's preload has run: the waiting timer is dropped and its
  // work done here, ahead of the title movie.
  if (!preloaded_) {
    preload_.Reset();
    preloaded_ = true;
    manager_.PreLoadScenes();
  }
  ShowTitleScene();
}

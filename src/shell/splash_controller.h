// The first screen: it checks the downloadable game data and, when the data is there, plays the
// splash animation, whose events play the system voice's greeting, load the hidden screens and
// open the title movie. Missing data is told in dialogs: without network the player can retry;
// after the download starts the app asks to be restarted and quits; without storage it stays.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/loop/update_handle.h"
#include "engine/rx/subscription.h"
#include "engine/ui/navigator.h"
#include "engine/ui/screen_controller.h"

namespace Engine::UI {
class Animator;
}

class DialogController;
class GameManager;

class SplashController final : public Engine::UI::ScreenController {
 public:
  static constexpr const char* kNoNetworkText =
      "ゲームデータがダウンロードされていません。\nインターネットに接続して再度お試しください。";
  static constexpr const char* kStartDownloadText = "ゲームデータがダウンロードされていないため、\nダウンロードを開始します。";
  static constexpr const char* kRestartText = "アプリを再起動してください。";
  static constexpr const char* kNoStorageText =
      "ゲームデータがダウンロードされていませんが、\n追加ダウンロードする空き領域が足りません。";
  // Per-frame updates between the start of the download and the request to restart.
  static constexpr int kRestartDelayFrames = 60;

  explicit SplashController(GameManager& manager);
  ~SplashController() override;

  void Start(Engine::UI::Screen& screen) override;
  void OnUnload() override;

  // Animation events.
  void PlaySplashVoice();
  void PreLoadScenes();
  void ShowTitleScene();
  // A click or Enter: once the data is known to be there, straight on to the title movie.
  void Skip();

  DialogController* Dialog() const { return dialog_.get(); }

 private:
  void CheckGameData();
  void StartDownload();
  void Stop();

  GameManager& manager_;
  Engine::UI::Animator* animator_ = nullptr;
  std::unique_ptr<DialogController> dialog_;
  std::vector<std::string> voices_;
  Engine::UpdateHandle preload_;
  Engine::UpdateHandle restartWait_;
  Engine::Rx::Subscription taps_;
  Engine::UI::Navigator::Scope keys_;
  int framesWaited_ = 0;
  bool closing_ = false;
  bool preloaded_ = false;
  bool titleShown_ = false;
};

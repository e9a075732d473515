// The title screen: the music and the title call, the main buttons (new game, continue, load,
// configuration, extras) and the extras buttons, the question whether to continue from the
// instant save, the notices of save files found damaged, and the idle timer that hands over to
// the title movie. Buttons of screens this build lacks are shown disabled. The keys move between
// the buttons shown; Escape leaves the extras.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/loop/update_handle.h"
#include "engine/rx/subscription.h"
#include "engine/ui/navigator.h"
#include "engine/ui/screen_controller.h"
#include "shell/title_menu_controller.h"

namespace Engine::UI {
class Animator;
class Node;
}

namespace ADV::Manager {
class SoundManager;
}

class DialogController;
class GameManager;

class TitleController final : public Engine::UI::ScreenController {
 public:
  static constexpr const char* kContinueQuestion = "前回の続きから始めますか？";
  static constexpr const char* kDamagedSaveNotice = "セーブデータの一部を読み込めなかったため、\n別の名前で保管しました。";
  static constexpr const char* kBGM = "BGMPA";
  static constexpr float kFadeSeconds = 1.0f;
  using ButtonType = TitleMenuController::ButtonType;

  explicit TitleController(GameManager& manager);
  ~TitleController() override;

  void Start(Engine::UI::Screen& screen) override;
  void OnUnload() override;

  // Animation events and bindings.
  void ShowTitle();
  void PlayTitleVoice();
  void PlayBGM();
  void ChangeScene(const std::string& sceneName);
  // The extras screens that stopped the music, when they close.
  void BackToTitle() { PlayBGM(); }
  void StartShowTitleMovieTimeWait();
  void StopShowTitleMovieTimeWait();

  void OnTapGameStart();
  void OnTapContinue();
  void OnTapLoad();
  void OnTapExtra();
  void OnTapCG();
  void OnTapReplay();
  void OnTapMovie();
  void OnTapMainMenu();

  // A title button's click that passed its guard.
  void Press(const TitleMenuController& button);
  // Enables each button whose screen exists now (a screen registered after the title opened).
  void RefreshButtons();
  int TouchCount() const;
  std::int64_t Frame() const;

  TitleMenuController* ButtonOf(ButtonType type) const;
  DialogController* Dialog() const { return DialogController_.get(); }
  Engine::UI::Animator* animator() const { return animator_; }
  bool IsContinueShown() const;

  static TitleController* Instance;
  bool TapDown = false;
  float ShowTitleMovieTime = 30;
  Engine::UpdateHandle TitleMovieTimeCountDisposable;

 private:
  void FindButtons(Engine::UI::Screen& screen, const std::string& group);
  void PackButtons(Engine::UI::Screen& screen, const std::string& group);
  void GoToGame();
  void OpenExtra(const char* sceneName);
  void ShowDamageNotices(std::vector<std::string> files, std::size_t next);
  void Stop();
  // The screen a button opens; none for the buttons that need no other screen.
  static const char* ScreenOf(ButtonType type);

  GameManager& manager_;
  ADV::Manager::SoundManager* soundManager = nullptr;
  Engine::UI::Screen* screen_ = nullptr;
  Engine::UI::Animator* animator_ = nullptr;
  Engine::UI::Node* ContinueButton = nullptr;
  std::unique_ptr<DialogController> DialogController_;
  std::vector<std::unique_ptr<TitleMenuController>> buttons_;
  std::vector<std::string> voices_;
  std::string damageNotice_ = kDamagedSaveNotice;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  Engine::UpdateHandle toGame_;
  Engine::UI::Navigator::Scope mainKeys_;
  Engine::UI::Navigator::Scope extraKeys_;
  bool leaving_ = false;
};

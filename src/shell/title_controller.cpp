/*
 * Runs the title: finds the buttons in the layout, turns their presses into moves between screens,
 * and opens the title movie when the wait of ShowTitleMovieTime runs out. Presses come in through
 * Press, which chooses the handler by button type. The wait is stopped when another screen or the
 * extra buttons come up, and begun afresh on the way back to the main menu. Once the game is
 * chosen, leaving_ blocks further presses and a new wait. alive_ is shared with the fade's
 * callback, which may run after the title has closed.
 */
#include "shell/title_controller.h"

#include "engine/core/log.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/node.h"
#include "engine/ui/screen.h"
#include "interpreter/adv_manager.h"
#include "shell/dialog_controller.h"
#include "shell/game_manager.h"
#include "shell/shell_observer.h"
#include "shell/shell_saves.h"

TitleController* TitleController::Instance = nullptr;

TitleController::TitleController(GameManager& manager) : manager_(manager) {}

TitleController::~TitleController() { Stop(); }

void TitleController::Start(Engine::UI::Screen& screen) {
  screen_ = &screen;
  soundManager = &manager_.SoundManager();
  Instance = this;
  const Engine::UI::ScreenConfig& config = screen.Config();
  ShowTitleMovieTime = config.GetFloat("ShowTitleMovieTime", ShowTitleMovieTime);
  voices_ = config.GetStrings("titleVoices");
  damageNotice_ = config.GetString("damagedSaveNotice", damageNotice_);
  animator_ = screen.Find<Engine::UI::Animator>("");
  if (animator_) {
    animator_->OnEvent("ShowTitle", [this] { ShowTitle(); });
    animator_->OnEvent("PlayTitleVoice", [this] { PlayTitleVoice(); });
    animator_->OnEvent("PlayBGM", [this] { PlayBGM(); });
  } else {
    Engine::Log::Warning(screen.File() + ": the title has no Animator; it shows its buttons as they are");
  }
  FindButtons(screen, "Buttons");
  FindButtons(screen, "ExtraButtons");
  // Needs the buttons found above; without a continue button the pointer stays null and
  // IsContinueShown answers false.
  if (TitleMenuController* button = ButtonOf(ButtonType::Continue)) ContinueButton = &button->GetButton().GetNode();
  Engine::UI::Navigator& navigator = manager_.Input().Navigator();
  DialogController_ = std::make_unique<DialogController>(screen, manager_.GetServices().readFile,
                                                         manager_.GetServices().observer, &navigator);
  if (Engine::UI::Node* buttons = screen.Find("Buttons")) mainKeys_ = navigator.Push(*buttons);
  PlayBGM();
  StartShowTitleMovieTimeWait();
  const SaveData* instant = manager_.GetServices().saves->InstantSaveData();
  // An instant save with an empty Log does not count as something to continue from.
  if (ContinueButton) ContinueButton->SetActive(instant != nullptr && !instant->Log.empty());
  // Packing goes by which buttons are active, so it must follow the showing or hiding of the
  // continue button.
  if (config.GetBool("packButtons", false)) PackButtons(screen, "Buttons");
  RefreshButtons();
  ShowDamageNotices(manager_.TakeUntoldSetAsideFiles(), 0);
}

void TitleController::FindButtons(Engine::UI::Screen& screen, const std::string& group) {
  Engine::UI::Node* parent = screen.Find(group);
  if (!parent) {
    Engine::Log::Warning(screen.File() + ": the title has no node " + group);
    return;
  }
  for (int i = 0; i < parent->ChildCount(); ++i) {
    Engine::UI::Node& node = *parent->GetChild(i);
    auto* button = node.GetComponent<Engine::UI::Button>();
    if (!button) continue;
    const std::optional<ButtonType> type = TitleMenuController::TypeNamed(node.Name());
    // A button of unknown name is logged and gets no controller, so this title does not react to
    // it; the others still work.
    if (!type) {
      Engine::Log::Error(screen.File() + ": title button '" + group + "/" + node.Name() +
                         "' is no button type (GameStart, Continue, Load, Config, Extra, CG, Replay, Movie, Voice, MainMenu)");
      continue;
    }
    buttons_.push_back(std::make_unique<TitleMenuController>(*button, *type, *this, group + "/" + node.Name()));
  }
}

void TitleController::OnUnload() { Stop(); }

// Runs on unload and again from the destructor. Clearing the alive flag lets a fade still under
// way find out that it must not open the movie, and resetting toGame_ cancels a move to the game
// that has not happened yet.
void TitleController::Stop() {
  *alive_ = false;
  StopShowTitleMovieTimeWait();
  toGame_.Reset();
  extraKeys_.Reset();
  mainKeys_.Reset();
  buttons_.clear();
  // A title started later may own Instance by now.
  if (Instance == this) Instance = nullptr;
}

// Null for the buttons that open no screen of this kind (GameStart, Continue, Extra, MainMenu);
// RefreshButtons leaves those as the layout has them.
const char* TitleController::ScreenOf(ButtonType type) {
  switch (type) {
    case ButtonType::Load: return "Save_Load";
    case ButtonType::Config: return "Config";
    case ButtonType::CG: return "CGView";
    case ButtonType::Replay: return "Replay";
    case ButtonType::Movie: return "Movie";
    case ButtonType::Voice: return "VoiceView";
    default: return nullptr;
  }
}

void TitleController::RefreshButtons() {
  for (const auto& button : buttons_) {
    // A button can be pressed only if its screen has a maker or a controller: CG, for one, depends
    // on "CGView".
    if (const char* screen = ScreenOf(button->Type)) button->GetButton().Interactable(manager_.CanOpen(screen));
  }
}

// The layout places every button; the ones shown take those places from the top, so that a
// hidden continue button leaves no gap in the column.
void TitleController::PackButtons(Engine::UI::Screen& screen, const std::string& group) {
  Engine::UI::Node* parent = screen.Find(group);
  if (!parent) return;
  std::vector<Engine::Vector2> places;
  std::vector<Engine::UI::Node*> shown;
  for (int i = 0; i < parent->ChildCount(); ++i) {
    Engine::UI::Node& node = *parent->GetChild(i);
    if (!node.GetComponent<Engine::UI::Button>()) continue;
    // Hidden buttons give up their places too, so there are at least as many places as shown
    // buttons. With places at 0, -100 and -200 and the second button hidden, the first keeps 0 and
    // the third moves to -100.
    places.push_back(node.Transform().AnchoredPosition());
    if (node.ActiveSelf()) shown.push_back(&node);
  }
  for (std::size_t i = 0; i < shown.size(); ++i) shown[i]->Transform().AnchoredPosition(places[i]);
}

TitleMenuController* TitleController::ButtonOf(ButtonType type) const {
  for (const auto& button : buttons_) {
    if (button->Type == type) return button.get();
  }
  return nullptr;
}

bool TitleController::IsContinueShown() const { return ContinueButton && ContinueButton->ActiveSelf(); }

// May be called only after Start, which sets screen_.
int TitleController::TouchCount() const { return screen_->Manager().GetCanvas().Pointers().DownCount(); }

std::int64_t TitleController::Frame() const { return manager_.GetServices().loop->FrameCount(); }

void TitleController::ShowTitle() {
  if (animator_) animator_->SetTrigger("ShowTitle");
}

void TitleController::PlayTitleVoice() {
  const int character = manager_.SystemVoiceCharacterNumber;
  if (character >= 0 && static_cast<std::size_t>(character) < voices_.size()) {
    if (auto* voice = soundManager->GetVoice(0)) voice->Play(voices_[static_cast<std::size_t>(character)]);
  } else {
    Engine::Log::Warning("the title has no voice for character " + std::to_string(character));
  }
  // The wait begins anew here whether or not a voice was found, so the time counts from this
  // event.
  StartShowTitleMovieTimeWait();
}

void TitleController::PlayBGM() {
  if (auto* bgm = soundManager->GetBGM(0)) bgm->Play(kBGM);
}

void TitleController::ChangeScene(const std::string& sceneName) { manager_.LoadScene(sceneName); }

// Dropping the old timer first makes each call begin the full wait again. A negative
// ShowTitleMovieTime turns the title movie off.
void TitleController::StartShowTitleMovieTimeWait() {
  TitleMovieTimeCountDisposable.Reset();
  if (ShowTitleMovieTime < 0 || leaving_) return;
  TitleMovieTimeCountDisposable = manager_.GetServices().loop->AddTimer(ShowTitleMovieTime, [this] {
    TitleMovieTimeCountDisposable.Reset();
    if (animator_) animator_->SetTrigger("Close");
    GameManager& manager = manager_;
    // The fade can end after this controller is gone, so openMovie holds the manager and a weak
    // reference to the flag, not the controller itself.
    std::weak_ptr<bool> alive = alive_;
    auto fade = soundManager->GetBGM(0);
    const auto openMovie = [&manager, alive] {
      // A title closed meanwhile (its game started) hands over to nothing.
      if (auto live = alive.lock(); !live || !*live) return;
      // Drawn before the movie opens, so the next greeting may come from another character.
      manager.SetRandomSystemVoiceCharacterNumber(GameManager::kSystemVoiceCharacters);
      // Opened additively: this call does not close the title.
      manager.LoadSceneAdditive("TitleMovie");
    };
    if (fade) {
      fade->Fadeout(kFadeSeconds, openMovie);
    } else {
      // Without a music channel there is no fade to wait for.
      openMovie();
    }
  });
}

void TitleController::StopShowTitleMovieTimeWait() { TitleMovieTimeCountDisposable.Reset(); }

void TitleController::Press(const TitleMenuController& button) {
  // Dropped before the observer is told, so a recorded run shows no presses made while the title
  // fades out.
  if (leaving_) return;
  if (auto* observer = manager_.GetServices().observer) observer->ButtonPressed(screen_->Name(), button.Path());
  switch (button.Type) {
    case ButtonType::GameStart: OnTapGameStart(); break;
    case ButtonType::Continue: OnTapContinue(); break;
    case ButtonType::Load: OnTapLoad(); break;
    case ButtonType::Config:
      // The wait stops only if the screen came up; otherwise the player is still on the title and
      // the movie stays due.
      if (manager_.ShowScene("Config")) StopShowTitleMovieTimeWait();
      break;
    case ButtonType::Extra: OnTapExtra(); break;
    case ButtonType::CG: OnTapCG(); break;
    case ButtonType::Replay: OnTapReplay(); break;
    case ButtonType::Movie: OnTapMovie(); break;
    case ButtonType::Voice:
      if (manager_.ShowScene("VoiceView")) StopShowTitleMovieTimeWait();
      break;
    case ButtonType::MainMenu: OnTapMainMenu(); break;
  }
}

void TitleController::OnTapGameStart() {
  // Gives the player the full wait to answer the question below; GoToGame stops it again.
  StartShowTitleMovieTimeWait();
  if (!IsContinueShown()) {
    // A new game is marked by empty CurrentSaveData.
    ADV::Manager::ADVManager::CurrentSaveData.reset();
    GoToGame();
    return;
  }
  // With an instant save on offer the player chooses: the first callback takes the save as
  // OnTapContinue does, the second clears CurrentSaveData for a new game.
  DialogController_->Show(
      kContinueQuestion,
      [this] {
        ADV::Manager::ADVManager::CurrentSaveData = *manager_.GetServices().saves->InstantSaveData();
        GoToGame();
      },
      [this] {
        ADV::Manager::ADVManager::CurrentSaveData.reset();
        GoToGame();
      },
      DialogController::DialogButtonType::YesNo);
}

void TitleController::OnTapContinue() {
  const SaveData* instant = manager_.GetServices().saves->InstantSaveData();
  if (!instant) {
    Engine::Log::Warning("continue pressed without an instant save; nothing to continue from");
    return;
  }
  ADV::Manager::ADVManager::CurrentSaveData = *instant;
  GoToGame();
}

void TitleController::GoToGame() {
  if (leaving_) return;
  // Set at once, because the title stays open through the fade and a second press or answer must
  // not start the move again.
  leaving_ = true;
  if (animator_) animator_->SetTrigger("Close");
  if (auto* bgm = soundManager->GetBGM(0)) bgm->Fadeout(kFadeSeconds, {});
  GameManager& manager = manager_;
  // Lasts as long as the music's fade. LoadScene closes the previous screen, and a title closed
  // that way resets this very timer in Stop, so the callback holds the manager and not the
  // controller.
  toGame_ = manager_.GetServices().loop->AddTimer(kFadeSeconds, [&manager] { manager.LoadScene("ADV"); });
  // Kept beyond the life of this title, and for that reason it too holds only the manager.
  ADV::Manager::ADVManager::AfterSceneClosedAction = [&manager] { manager.LoadScene("Title"); };
  StopShowTitleMovieTimeWait();
}

void TitleController::OnTapLoad() {
  // When the screen does not come up, the earlier AfterSceneClosedAction and the running wait are
  // left untouched.
  if (!manager_.ShowScene("Save_Load", "Load")) return;
  GameManager& manager = manager_;
  ADV::Manager::ADVManager::AfterSceneClosedAction = [&manager] { manager.LoadScene("Title"); };
  StopShowTitleMovieTimeWait();
}

void TitleController::OnTapExtra() {
  if (animator_) animator_->SetBool("IsShowExtraButtons", true);
  StopShowTitleMovieTimeWait();
  // The IsHeld test keeps a second press of the extra button from pushing the same keys twice.
  if (Engine::UI::Node* extras = screen_->Find("ExtraButtons"); extras && !extraKeys_.IsHeld()) {
    // Escape is the main-menu button's press, told and guarded as a click on it is.
    extraKeys_ = manager_.Input().Navigator().Push(*extras, [this] {
      if (TitleMenuController* back = ButtonOf(ButtonType::MainMenu)) {
        back->GetButton().Click();
      } else {
        OnTapMainMenu();
      }
    });
  }
}

void TitleController::OnTapMainMenu() {
  if (animator_) animator_->SetBool("IsShowExtraButtons", false);
  StartShowTitleMovieTimeWait();
  // Comes last because Escape can reach this method through the callback that this scope holds.
  extraKeys_.Reset();
}

// Checks before opening, so that a missing screen leaves the wait for the title movie running. The
// extras are loaded on top of the title, which stays open.
void TitleController::OpenExtra(const char* sceneName) {
  if (!manager_.CanOpen(sceneName)) {
    Engine::Log::Warning(std::string("screen '") + sceneName + "' does not exist in this build; nothing opened");
    return;
  }
  manager_.LoadSceneAdditive(sceneName);
  StopShowTitleMovieTimeWait();
}

void TitleController::OnTapCG() { OpenExtra("CGView"); }

void TitleController::OnTapReplay() { OpenExtra("Replay"); }

void TitleController::OnTapMovie() { OpenExtra("Movie"); }

// Shows one dialog per file, each opening the next from its last callback. With two files the
// calls come with next at 0, 1 and 2, and the last returns at once, as does the first call for an
// empty list.
void TitleController::ShowDamageNotices(std::vector<std::string> files, std::size_t next) {
  if (next >= files.size()) return;
  Engine::Log::Warning("a damaged save file was kept as " + files[next]);
  DialogController_->Show(
      damageNotice_, [] {}, {}, DialogController::DialogButtonType::OK,
      [this, files = std::move(files), next]() mutable { ShowDamageNotices(std::move(files), next + 1); });
}

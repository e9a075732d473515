/*
 * Turns what the observer callbacks report into at most one simulated press per Play. The
 * callbacks only record state, and Play acts on it, an open dialog before the title button. A
 * press that fails is tried again at the next Play.
 */
#include "app/shell_auto_player.h"

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/node.h"
#include "game_screen/game_input.h"

namespace App {

namespace {
constexpr const char* kTitle = "Title";
}  // namespace

void ShellAutoPlayer::ScreenOpened(std::string_view name) {
  if (name == kTitle) titlePressed_ = false;
}

void ShellAutoPlayer::DialogShown(std::string_view screen, std::string_view, const std::vector<std::string>& buttons) {
  dialog_ = Dialog{std::string(screen), buttons.size() > 1};
  answer_.reset();
}

void ShellAutoPlayer::DialogAnswered(std::string_view, std::string_view, std::string_view) {
  dialog_.reset();
  answer_.reset();
}

void ShellAutoPlayer::Play() {
  if (dialog_) {
    AnswerDialog();
  } else if (!titlePressed_) {
    PressTitleButton();
  }
}

void ShellAutoPlayer::AnswerDialog() {
  if (!dialog_->yesNo) {
    // The single button of an OK dialog sits at the Yes path too, and pressing it uses up none of
    // answers_.
    Click(dialog_->screen + "/Dialog/Panel/Yes");
    return;
  }
  // Chosen once per dialog: Play may press in several frames before DialogAnswered comes, and each
  // would otherwise use up an answer. With answers {false} the first Yes/No dialog gets No and
  // later ones Yes.
  if (!answer_) {
    answer_ = nextAnswer_ < answers_.size() ? answers_[nextAnswer_] : true;
    ++nextAnswer_;
  }
  Click(dialog_->screen + "/Dialog/Panel/" + (*answer_ ? "Yes" : "No"));
}

void ShellAutoPlayer::PressTitleButton() {
  // The first group that holds the button decides.
  for (const char* group : {"/Buttons/", "/ExtraButtons/"}) {
    const std::string path = kTitle + std::string(group) + titleButton_;
    Engine::UI::Node* node = canvas_.Root().Find(path);
    if (!node) continue;
    const Engine::UI::Button* button = node->GetComponent<Engine::UI::Button>();
    // Not before the title lets it take the click (a button it has not shown yet).
    if (!button || !button->IsInteractable()) return;
    titlePressed_ = Click(path);
    return;
  }
}

bool ShellAutoPlayer::Click(const std::string& path) {
  const std::string problem = ADV::Screens::GameInput::ClickElement(&canvas_, path, [this](Engine::Vector2 at) {
    canvas_.PointerDown(0, at);
    canvas_.PointerUp(0, at);
  });
  if (problem.empty()) return true;
  Engine::Log::Warning("the auto player cannot press: " + problem);
  return false;
}

}  // namespace App

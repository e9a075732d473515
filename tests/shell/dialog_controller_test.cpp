// The shared dialog on a screen of its own: one answer per dialog, the end action after the
// closing animation, the OK dialog's single button, and the system back action.
#include "shell/dialog_controller.h"

#include "engine/ui/image.h"
#include "engine/ui/node.h"
#include "engine/ui/screen.h"
#include "shell_test_support.h"

namespace ShellTest {
namespace {

constexpr Engine::Vector2 kBeside{100, 100};

class DialogControllerTest : public ShellFixture {
 protected:
  DialogControllerTest() {
    screens = std::make_unique<Engine::UI::ScreenManager>(canvas, textures, [this](const std::string& p) { return Read(p); },
                                                           &loop);
    Engine::UI::Screen* screen = screens->LoadScreen("GameManager", true);
    dialog = std::make_unique<DialogController>(*screen, [this](const std::string& p) { return Read(p); }, &journal);
  }
  ~DialogControllerTest() override { dialog.reset(); }

  void ShowYesNo() {
    dialog->Show("Quit?", [this] { answers.push_back("yes"); }, [this] { answers.push_back("no"); },
                 DialogController::DialogButtonType::YesNo, [this] { answers.push_back("end"); });
    Frames(10);
  }

  std::unique_ptr<DialogController> dialog;
  std::vector<std::string> answers;
};

TEST_F(DialogControllerTest, AnswersOnceAndEndsAfterTheClosingAnimation) {
  ShowYesNo();
  EXPECT_TRUE(journal.Has("dialog GameManager Quit? [Yes] [No]"));
  Tap(kYes);
  EXPECT_EQ(answers, (std::vector<std::string>{"yes"}));
  EXPECT_FALSE(dialog->canClick);
  // A second tap on Yes, and one on No, while it closes.
  Frames(2);
  Tap(kYes);
  Tap(kNo);
  EXPECT_EQ(answers, (std::vector<std::string>{"yes"}));
  EXPECT_TRUE(dialog->IsShowing());
  Seconds(0.5);
  EXPECT_EQ(answers, (std::vector<std::string>{"yes", "end"}));
  EXPECT_FALSE(dialog->IsShowing());
  EXPECT_EQ(journal.Count("answer GameManager Yes"), 1);
}

TEST_F(DialogControllerTest, TapsBesideAYesNoDialogAnswerNo) {
  ShowYesNo();
  Tap(kBeside);
  Seconds(0.5);
  EXPECT_EQ(answers, (std::vector<std::string>{"no", "end"}));
}

TEST_F(DialogControllerTest, AnOkDialogHasOneButtonAndIgnoresTapsBesideIt) {
  dialog->Show("Saved.", [this] { answers.push_back("ok"); }, {}, DialogController::DialogButtonType::OK);
  Frames(10);
  EXPECT_TRUE(journal.Has("dialog GameManager Saved. [OK]"));
  EXPECT_FALSE(dialog->IsNoButtonShown());
  Tap(kBeside);
  Tap(kNo);
  Tap(kYes);
  Seconds(0.5);
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(dialog->IsShowing());
  // The Yes button wears the OK picture ("panel" in the fixture; Yes is "portrait").
  const auto* yes = dialog->Root()->Find("Panel/Yes")->GetComponent<Engine::UI::Image>();
  ASSERT_TRUE(yes->Sprite());
  EXPECT_EQ(yes->Sprite()->texture.id.index, 1u);
  Tap(kOk);
  Seconds(0.5);
  EXPECT_EQ(answers, (std::vector<std::string>{"ok"}));
  EXPECT_TRUE(journal.Has("answer GameManager OK"));
  EXPECT_FALSE(dialog->IsShowing());
  ShowYesNo();
  canvas.PointerLeave(0);  // the finger's hover would show the selected look
  Frames(1);
  EXPECT_EQ(yes->Sprite()->texture.id.index, 2u);
  EXPECT_TRUE(dialog->IsNoButtonShown());
  Tap(kYes);  // Yes is back in its own place
  EXPECT_EQ(answers, (std::vector<std::string>{"ok", "yes"}));
}

TEST_F(DialogControllerTest, TheBackActionClosesWithoutAnAnswer) {
  ShowYesNo();
  dialog->CloseAnimation();
  Tap(kYes);
  Seconds(0.5);
  EXPECT_EQ(answers, (std::vector<std::string>{"end"}));
  EXPECT_FALSE(dialog->IsShowing());
}

TEST_F(DialogControllerTest, ADialogShownByAnAnswerStaysAfterTheOldOneHasClosed) {
  dialog->Show("First", [this] {
    dialog->Show("Second", [this] { answers.push_back("second"); }, {}, DialogController::DialogButtonType::OK);
  }, {}, DialogController::DialogButtonType::OK);
  Frames(10);
  Tap(kOk);
  Seconds(0.5);
  EXPECT_TRUE(dialog->IsShowing());
  EXPECT_EQ(dialog->Message, "Second");
  Tap(kOk);
  Seconds(0.5);
  EXPECT_EQ(answers, (std::vector<std::string>{"second"}));
  EXPECT_FALSE(dialog->IsShowing());
}

}  // namespace
}  // namespace ShellTest
